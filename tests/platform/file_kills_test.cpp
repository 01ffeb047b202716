// A write stopped at every byte it could reach, as a kill would stop it: the file-size limit
// ends the writing process (SIGXFSZ) at the first byte past it. On each path, in place or by a
// rename, the file reads afterwards as it did before or as it does after a whole write.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/files/staged_copy.hpp"
#include "support/file_lines.hpp"
#include "support/test_support.hpp"
#include "support/unprivileged.hpp"

namespace fs = std::filesystem;

namespace {

std::string fileOf(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + "\r\n";
    return bytes + "\x1a";
}

// What the game reads of a file: the bytes before its first 0x1A.
std::string textOf(const std::string& bytes) {
    return bytes.substr(0, bytes.find('\x1a'));
}

bool write(const fs::path& dir, const std::vector<std::string>& lines) {
    TextFiles files;
    files.Directory = dir;
    return writeLines(files, "score.txt", lines);
}

// The write in a child process that the system ends at the first byte past `limit` in a file.
void writeStoppedAt(const fs::path& dir, const std::vector<std::string>& lines, rlim_t limit) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        const rlimit size{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &size);
        ::_exit(write(dir, lines) ? 0 : 1);
    }
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
}

std::size_t entriesIn(const fs::path& dir) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), {}));
}

struct KillCase {
    const char* name;
    std::string oldBytes;           // the file before
    std::vector<std::string> lines; // what is written over it
    fs::perms directory;            // the directory's mode
};

} // namespace

TEST(FileKills, AWriteStoppedAtAnyByteLeavesTheOldTextOrTheNew) {
    using namespace std::string_literals;
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::owner_exec;
    const KillCase cases[] = {
        {"renamed into place, a line sorting first",
         "90000Ann\r\n95000Bo\r\n99000Cy\r\n\x1a",
         {"00500Best", "90000Ann", "95000Bo", "99000Cy"},
         fs::perms::owner_all},
        {"in place, lines sorting last",
         "90000Ann\r\n95000Bo\r\n99000Cy\r\n\x1a",
         {"90000Ann", "95000Bo", "99000Cy", "99500Dee", "99600Eve with a longer name"},
         readOnly},
        {"in place, an old file without its end mark",
         "90000Ann\r\n95000Bo\r\n",
         {"90000Ann", "95000Bo", "99000Cy"},
         readOnly},
        {"in place, an old file with bytes past its end mark",
         "90000Ann\r\n\x1a\0\0junk"s,
         {"90000Ann", "95000Bo"},
         readOnly},
        {"in place, an empty file", "\x1a", {"99000Cy", "99500Dee"}, readOnly},
        {"in place, a line sorting first",
         "90000Ann\r\n95000Bo\r\n99000Cy\r\n\x1a",
         {"00500Best", "90000Ann", "95000Bo", "99000Cy"},
         readOnly},
        {"in place, fewer and other lines", "90000Ann\r\n95000Bo\r\n\x1a", {"b", "q"}, readOnly},
        {"in place, other lines past junk and no end mark",
         "90000Ann\r\n95000Bo\r\n",
         {"x"},
         readOnly},
    };
    for (const KillCase& c : cases) {
        TestGame t;
        const fs::path dir = t.dir / "game";
        fs::create_directory(dir);
        const std::string& before = c.oldBytes;
        writeBytes(dir / "score.txt", before);
        const std::string after = fileOf(c.lines);
        unprivileged::giveToRunner(dir);
        fs::permissions(dir, c.directory);
        unprivileged::runAsOrdinaryUser([&] {
            int partial = 0;
            int changed = 0;
            // A rewrite in place stages the new bytes past the old ones before it copies them.
            const rlim_t most = 2 * (before.size() + after.size()) + 64;
            for (rlim_t limit = 0; limit <= most; ++limit) {
                writeStoppedAt(dir, c.lines, limit);
                const std::string now = readBytes(dir / "score.txt");
                if (textOf(now) != textOf(before) && textOf(now) != textOf(after))
                    ++partial;
                if (textOf(now) == textOf(after) && now != after)
                    ADD_FAILURE() << c.name << ": new text but not the new bytes, limit " << limit;
                changed += textOf(now) == textOf(after);
                EXPECT_LE(entriesIn(dir), 2u) << c.name; // at most one temporary file
                if (changed)
                    break;
                writeBytes(dir / "score.txt", before);
            }
            EXPECT_EQ(partial, 0) << c.name << ": files left partial";
            EXPECT_EQ(changed, 1) << c.name << ": never written whole";
            EXPECT_TRUE(write(dir, c.lines)) << c.name;
            EXPECT_EQ(readBytes(dir / "score.txt"), after) << c.name;
            EXPECT_EQ(entriesIn(dir), 1u) << c.name;
        });
        fs::permissions(dir, fs::perms::owner_all);
    }
}

// Where no temporary file can be renamed over it, a file is written in place, whatever the new
// lines are.
TEST(FileKills, InPlaceEveryChangeIsWritten) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        bool written;
    };
    const Case cases[] = {
        {"a line sorting last", {"90000Ann", "99000Cy"}, true},
        {"a line sorting first", {"00500Best", "90000Ann"}, true},
        {"other lines", {"b", "q"}, true},
        {"fewer lines", {}, true},
    };
    for (const Case& c : cases) {
        TestGame t;
        const fs::path dir = t.dir / "game";
        fs::create_directory(dir);
        const std::string before = fileOf({"90000Ann"});
        writeBytes(dir / "score.txt", before);
        unprivileged::giveToRunner(dir);
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
        unprivileged::runAsOrdinaryUser([&] {
            EXPECT_EQ(write(dir, c.lines), c.written) << c.name;
            EXPECT_EQ(readBytes(dir / "score.txt"), c.written ? fileOf(c.lines) : before) << c.name;
            EXPECT_EQ(entriesIn(dir), 1u) << c.name;
        });
        fs::permissions(dir, fs::perms::owner_all);
    }
}

// A rewrite in place stopped while it copies its staged bytes over the start, at every byte: the
// next reader takes the staged bytes for the file's, and finishes the copy.
TEST(FileKills, ACopyStoppedAtAnyByteIsFinishedByTheNextReader) {
    const std::string before = fileOf({"90000Ann", "95000Bo", "99000Cy"});
    const std::string after = fileOf({"00500Best", "90000Ann"});
    TestGame t;
    const fs::path path = t.dir / "score.txt";
    writeBytes(path, before);
    // The file as the rewrite leaves it once staged: the old text, its mark, then the staging.
    ASSERT_TRUE(write(t.dir, {"00500Best", "90000Ann"}));
    ASSERT_EQ(readBytes(path), after);
    const std::size_t at = std::max(before.size(), after.size());
    for (std::size_t copied = 0; copied <= after.size(); ++copied) {
        std::string staged = before;
        staged.resize(at, '\0');
        staged.replace(0, copied, after.substr(0, copied));
        writeBytes(path, staged);
        {
            const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
            ASSERT_GE(fd, 0);
            ASSERT_TRUE(stageCopy(fd, at, after));
            ::close(fd);
        }
        TextFiles files;
        files.Directory = t.dir;
        EXPECT_EQ(readLines(files, "score.txt"),
                  (std::vector<std::string>{"00500Best", "90000Ann"}))
            << copied << " bytes copied";
        EXPECT_EQ(readBytes(path), after) << copied << " bytes copied";
    }
    // A staging cut short is no staging: the old text stands.
    std::string cut = before;
    cut.resize(at, '\0');
    cut += after.substr(0, after.size() / 2);
    writeBytes(path, cut);
    TextFiles files;
    files.Directory = t.dir;
    EXPECT_EQ(readLines(files, "score.txt"),
              (std::vector<std::string>{"90000Ann", "95000Bo", "99000Cy"}));
}
