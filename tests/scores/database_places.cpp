/*
 * Gives a test a database that lasts as long as the object standing for it. makeDatabasePlace
 * picks the kind; for PostgreSQL it also runs start, which creates a data directory and launches a
 * server with the installed programs. Both kinds keep their files in a TemporaryDirectory member,
 * so the files go when the place is destroyed.
 */
#include "scores/database_places.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "support/unprivileged.hpp"

namespace {

// The PostgreSQL programs: Debian keeps them under /usr/lib/postgresql/VERSION/bin.
std::filesystem::path postgresPrograms() {
    // With an error code, a missing directory gives an empty loop instead of an exception.
    std::error_code error;
    std::filesystem::path found;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", error))
        if (std::filesystem::exists(entry.path() / "bin" / "initdb") && entry.path() > found)
            found = entry.path();
    return found.empty() ? found : found / "bin";
}

// Runs the command, through setpriv as nobody when this is root; its output into `log`.
int runAsOrdinaryUser(const std::string& command, const std::filesystem::path& log) {
    // PostgreSQL's initdb and server refuse to run as root, hence the change of user. The shell
    // opens the log before setpriv starts, so that happens with the caller's rights.
    const std::string user = ::geteuid() == 0
                                 ? "setpriv --reuid=" + std::to_string(unprivileged::nobodyUser()) +
                                       " --regid=" + std::to_string(unprivileged::nobodyGroup()) +
                                       " --clear-groups "
                                 : "";
    return std::system((user + command + " >>'" + log.string() + "' 2>&1").c_str());
}

class SqlitePlace : public DatabasePlace {
  public:
    std::string where() const override { return (Directory.Path / "scores.sqlite").string(); }
    std::string name() const override { return "sqlite"; }

  private:
    TemporaryDirectory Directory;
};

class PostgresPlace : public DatabasePlace {
  public:
    bool start() {
        const std::filesystem::path programs = postgresPrograms();
        if (programs.empty()) {
            ADD_FAILURE() << "PostgreSQL is not installed (sh scripts/install-deps.sh check)";
            return false;
        }
        Programs = programs.string();
        Data = Directory.Path / "data";
        Log = Directory.Path / "log";
        // mkdtemp gives access to the creator only, so the directory has to change hands before
        // initdb writes into it as another user.
        unprivileged::giveToRunner(Directory.Path);
        if (runAsOrdinaryUser(Programs + "/initdb -D '" + Data.string() +
                                  "' -U tamborel -A trust -E UTF8 --no-sync --no-instructions",
                              Log) != 0) {
            ADD_FAILURE() << "initdb failed: see " << Log;
            return false;
        }
        // The port may be taken between the look and the start: then another is tried.
        for (int attempt = 0; attempt < 5; ++attempt) {
            Port = freePort();
            // With -w, pg_ctl waits up to 60 seconds for the server to be ready. -k puts the
            // socket into the test's own directory, and -F turns off fsync, which short-lived data
            // does not need.
            if (runAsOrdinaryUser(Programs + "/pg_ctl -D '" + Data.string() + "' -l '" +
                                      (Directory.Path / "server.log").string() + "' -w -t 60 " +
                                      "-o \"-F -k '" + Directory.Path.string() +
                                      "' -c listen_addresses=127.0.0.1 -p " + std::to_string(Port) +
                                      "\" start",
                                  Log) == 0) {
                Started = true;
                return true;
            }
        }
        ADD_FAILURE() << "PostgreSQL did not start: see " << Log;
        return false;
    }
    // This body runs before the members are destroyed, so the server is stopped before its data is
    // deleted. An immediate stop skips the clean shutdown, since nothing is kept.
    ~PostgresPlace() override {
        if (Started)
            runAsOrdinaryUser(Programs + "/pg_ctl -D '" + Data.string() + "' -m immediate -w stop",
                              Log);
    }
    std::string where() const override {
        // initdb has made both the role, through -U, and the postgres database; trust lets the
        // role in without a password.
        return "postgresql://tamborel@127.0.0.1:" + std::to_string(Port) + "/postgres";
    }
    std::string name() const override { return "postgresql"; }

  private:
    TemporaryDirectory Directory;
    std::string Programs;
    std::filesystem::path Data, Log;
    unsigned short Port = 0;
    bool Started = false;
};

} // namespace

TemporaryDirectory::TemporaryDirectory() {
    std::string name = (std::filesystem::temp_directory_path() / "tamborel-scores-XXXXXX").string();
    // mkdtemp writes the final name over the X letters in this buffer. If it fails, Path stays
    // empty and the destructor removes nothing.
    if (::mkdtemp(name.data()))
        Path = name;
}

TemporaryDirectory::~TemporaryDirectory() {
    std::error_code ignored;
    if (!Path.empty())
        std::filesystem::remove_all(Path, ignored);
}

unsigned short freePort() {
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address holds port 0, which asks the system to choose one; getsockname reads the
    // choice back. On failure the result is 0.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    unsigned short port = 0;
    if (::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    ::close(probe);
    return port;
}

std::unique_ptr<DatabasePlace> makeDatabasePlace(const std::string& kind) {
    if (kind == "sqlite")
        return std::make_unique<SqlitePlace>();
    // Any kind other than "sqlite" leads here.
    auto postgres = std::make_unique<PostgresPlace>();
    if (!postgres->start())
        return nullptr;
    return postgres;
}
