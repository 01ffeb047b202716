// tamborel-relay: pairs two Tamborel games by a room code and carries their messages.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "relay/relay_server.hpp"
#include "relay/room_code.hpp"

namespace {

const char* const Usage =
    "Usage: tamborel-relay [--port N] [--rooms-per-address N] [--idle-seconds N]\n"
    "                      [--messages-per-second N] [--memory-mib N] [--threads N]\n"
    "                      [--code-prefix P]\n"
    "       tamborel-relay --help | --version\n"
    "Pairs two Tamborel games by a room code and forwards their messages.\n"
    "  --port N               listen on port N (default 7421; 0 for any free one)\n"
    "  --rooms-per-address N  rooms one address may hold open (default 8)\n"
    "  --idle-seconds N       a room where nothing comes for N seconds is dropped (default 120)\n"
    "  --messages-per-second N  what one game may send (default 300, twice that at once)\n"
    "  --memory-mib N         the relay's memory budget; past it new rooms are refused\n"
    "                         (default 256)\n"
    "  --threads N            event loops, one a thread (default: the machine's cores, at\n"
    "                         most 32)\n"
    "  --code-prefix P        every room code starts with P: 1 to 6 of the codes' own\n"
    "                         characters (0-9 and A-Z but I, L, O, U), for a balancer\n"
    "  --help                 show this text and end\n"
    "  --version              show the version and end\n";

// strtol stops at the first character that is no digit, so `*end` catches "80x" and `*text` the
// empty string. A number too large for a long comes back as the nearest long, which the range then
// refuses. `value` is written even on failure, so use it only after true.
bool readNumber(const char* text, long lowest, long highest, long& value) {
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return *text && !*end && value >= lowest && value <= highest;
}

bool isOption(const std::string& name) {
    return name == "--port" || name == "--rooms-per-address" || name == "--idle-seconds" ||
           name == "--messages-per-second" || name == "--memory-mib" || name == "--threads";
}

// The last branch takes whatever name is left, so isOption must have let the name through first. A
// new option needs its place in isOption and its own branch here; without the branch it would set
// the rooms per address. The range checked beforehand keeps the narrowing casts from losing
// anything.
void setOption(const std::string& name, long value, relay::RelayStart& start) {
    relay::RelayLimits& limits = start.Limits;
    if (name == "--port") {
        start.Port = static_cast<unsigned short>(value);
    } else if (name == "--idle-seconds") {
        limits.IdleSeconds = static_cast<int>(value);
    } else if (name == "--messages-per-second") {
        limits.FramesPerSecond = static_cast<double>(value);
        // Follows the rate, as no option sets it alone: 300 a second allows 600 at once.
        limits.Burst = 2 * limits.FramesPerSecond;
    } else if (name == "--threads") {
        start.Loops = static_cast<std::size_t>(value);
    } else if (name == "--memory-mib") {
        limits.MemoryBytes = static_cast<std::size_t>(value) * 1024 * 1024;
    } else {
        limits.RoomsPerAddress = static_cast<int>(value);
        // Derived too: 8 rooms allow 16 connections.
        limits.ConnectionsPerAddress = static_cast<int>(2 * value);
    }
}

// 65535 is the largest port an unsigned short holds, so the cast in setOption keeps the number
// whole.
long highestOf(const std::string& name) {
    if (name == "--port")
        return 65535;
    return name == "--threads" ? static_cast<long>(relay::MostLoops) : 1000000;
}

std::size_t machineCores() {
    const unsigned cores = std::thread::hardware_concurrency();
    // hardware_concurrency gives 0 when it cannot tell; the lower bound turns that into one loop.
    return std::clamp<std::size_t>(cores, 1, relay::MostLoops);
}

} // namespace

int main(int argc, char** argv) {
    relay::RelayStart start;
    // Set before the command line is read, so that --threads replaces it.
    start.Loops = machineCores();
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        long value = 0;
        if (name == "--help" || name == "--version") {
            std::fputs(name == "--help" ? Usage : "tamborel-relay " TAMBOREL_VERSION "\n", stdout);
            return 0;
        }
        // A missing or bad prefix fails this test and falls to the check below, which refuses it
        // because isOption does not know --code-prefix.
        if (name == "--code-prefix" && i + 1 < argc && relay::isCodePrefix(argv[i + 1])) {
            start.CodePrefix = argv[++i];
            continue;
        }
        // The order matters: `argv[++i]` is reached only when a value is there. `name` is a copy
        // and still holds the option for the message after `i` has moved on.
        if (!isOption(name) || i + 1 >= argc ||
            !readNumber(argv[++i], name == "--port" ? 0 : 1, highestOf(name), value)) {
            std::fprintf(stderr, "tamborel-relay: '%s' is not understood; try --help\n",
                         name.c_str());
            return 2;
        }
        setOption(name, value, start);
    }
    start.Listening = [&start](const relay::Serving& serving) {
        std::printf("tamborel-relay: listening on port %u\n", serving.Port);
        // Output to a pipe is buffered; the flush lets a program that started the relay with
        // --port 0 read the chosen port at once.
        std::fflush(stdout);
        std::fprintf(stderr,
                     "tamborel-relay: taking up to %zu connections (%zu descriptors), %zu MiB "
                     "of memory, on %zu threads\n",
                     serving.Connections, serving.Descriptors,
                     start.Limits.MemoryBytes / (std::size_t{1024} * 1024), serving.Loops);
    };
    start.Log = [](std::string_view line) {
        // A string_view need not end in a zero byte, so its length goes along as the precision.
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    };
    std::string problem;
    if (!relay::runRelay(start, problem)) {
        std::fprintf(stderr, "tamborel-relay: %s\n", problem.c_str());
        return 1;
    }
    return 0;
}
