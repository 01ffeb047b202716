// tamborel-relay: pairs two Tamborel games by a room code and carries their messages.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "relay/relay_server.hpp"

namespace {

const char* const Usage =
    "Usage: tamborel-relay [--port N] [--rooms-per-address N] [--idle-seconds N]\n"
    "                      [--messages-per-second N]\n"
    "Pairs two Tamborel games by a room code and forwards their messages.\n"
    "  --port N               listen on port N (default 7421; 0 for any free one)\n"
    "  --rooms-per-address N  rooms one address may hold open (default 8)\n"
    "  --idle-seconds N       a room where nothing comes for N seconds is dropped (default 120)\n"
    "  --messages-per-second N  what one game may send (default 300, twice that at once)\n"
    "  --help                 show this text and end\n"
    "  --version              show the version and end\n";

bool readNumber(const char* text, long lowest, long highest, long& value) {
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return *text && !*end && value >= lowest && value <= highest;
}

} // namespace

int main(int argc, char** argv) {
    long port = 7421;
    relay::RelayLimits limits;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        long value = 0;
        if (name == "--help") {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (name == "--version") {
            std::fputs("tamborel-relay " TAMBOREL_VERSION "\n", stdout);
            return 0;
        }
        const bool known = name == "--port" || name == "--rooms-per-address" ||
                           name == "--idle-seconds" || name == "--messages-per-second";
        if (!known || i + 1 >= argc ||
            !readNumber(argv[++i], name == "--port" ? 0 : 1, name == "--port" ? 65535 : 1000000,
                        value)) {
            std::fprintf(stderr, "tamborel-relay: '%s' is not understood; try --help\n",
                         name.c_str());
            return 2;
        }
        if (name == "--port")
            port = value;
        else if (name == "--idle-seconds")
            limits.IdleSeconds = static_cast<int>(value);
        else if (name == "--messages-per-second") {
            limits.MessagesPerSecond = static_cast<double>(value);
            limits.Burst = 2 * limits.MessagesPerSecond;
        } else {
            limits.RoomsPerAddress = static_cast<int>(value);
            limits.ConnectionsPerAddress = static_cast<int>(2 * value);
        }
    }
    std::string problem;
    const bool served = relay::runRelay(
        static_cast<unsigned short>(port), limits,
        [](unsigned short bound) {
            std::printf("tamborel-relay: listening on port %u\n", bound);
            std::fflush(stdout);
        },
        problem);
    if (!served) {
        std::fprintf(stderr, "tamborel-relay: %s\n", problem.c_str());
        return 1;
    }
    return 0;
}
