// tamborel-scores: the world table. Takes replays by HTTP, plays each back with the game's own
// rules and enters the lines the game wrote, never a number a client sends.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "around/replay/replay_files.hpp"
#include "scores/scores_server.hpp"

namespace {

const char* const Usage =
    "Usage: tamborel-scores [OPTION]...\n"
    "The world table of Tamborel: takes replays (POST /api/runs), plays each back with the\n"
    "game's own rules and enters the lines the game wrote; shows the tables at / and as JSON\n"
    "(/api/top, /api/today).\n"
    "  --port N              listen on port N (default 7422; 0 for any free one)\n"
    "  --db WHERE            an SQLite file (default scores.sqlite, made on first start) or\n"
    "                        postgresql://USER@HOST:PORT/NAME, shared by several servers\n"
    "  --playbacks N         runs played back at once (default 2)\n"
    "  --queue N             runs waiting for a playback before 'busy' (default 8; 0\n"
    "                        turns every run away: a server that only shows the table)\n"
    "  --replay-mib N        the largest replay taken, in MiB (default 16, at most 48)\n"
    "  --game-minutes N      the longest run played back, in game time (default 180)\n"
    "  --cpu-seconds N       processor time one playback may take (default 60)\n"
    "  --runs-per-minute N   runs one address may send, as many at once (default 6 a\n"
    "                        minute, 10 at once)\n"
    "  --connections-per-address N  connections one address may hold open (default 16)\n"
    "  --page-origin ORIGIN  the game page's origin, allowed to call the API from a browser\n"
    "                        (https://tamborel.example; default none)\n"
    "  --game-page URL       the game's page, which the table's 'watch' links open with\n"
    "                        ?replay= (default none: the links lead to the replay files)\n"
    "  --public-url URL      this server as the game's page reaches it (default\n"
    "                        http://127.0.0.1:PORT)\n"
    "  --help                show this text and end\n"
    "  --version             show the version and end\n";

// The whole text must be one decimal number: "12x" fails at `*end`, the empty string at `*text`.
// When the number overflows, strtol gives the nearest long, which lies outside each range in
// Numbers. `value` is written in these cases too, so it counts only after true.
bool readNumber(const char* text, long lowest, long highest, long& value) {
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return *text && !*end && value >= lowest && value <= highest;
}

// One option that takes a number, with both ends of its range allowed.
struct NumberOption {
    const char* Name;
    long Lowest, Highest;
};

// The range check lives here and the assignment in setNumber, so a new row needs a branch there as
// well. The upper ends also keep the casts and products in setNumber within their types: 48 MiB is
// 50331648 bytes, and 1440 minutes are 5184000 frames at 60 a second.
constexpr NumberOption Numbers[] = {
    {"--port", 0, 65535},
    {"--playbacks", 1, 256},
    {"--queue", 0, 100000},
    {"--replay-mib", 1, 48},
    {"--game-minutes", 1, 1440},
    {"--cpu-seconds", 1, 3600},
    {"--runs-per-minute", 1, 100000},
    {"--connections-per-address", 1, 100000},
};

// Expects a name from Numbers and a value already within its range. The last branch has no test of
// its own: a row without a branch would end there and change the runs per minute.
void setNumber(scores::ScoresSettings& settings, const std::string& name, long value) {
    if (name == "--port")
        settings.Port = static_cast<unsigned short>(value);
    else if (name == "--playbacks")
        settings.Playbacks = static_cast<int>(value);
    else if (name == "--queue")
        settings.QueuedPlaybacks = static_cast<std::size_t>(value);
    else if (name == "--replay-mib")
        settings.MostReplayBytes = static_cast<std::size_t>(value) << 20;
    else if (name == "--game-minutes")
        settings.Playback.MostFrames = value * 60 * 60;
    else if (name == "--connections-per-address")
        settings.ConnectionsPerAddress = static_cast<int>(value);
    else if (name == "--cpu-seconds")
        settings.Playback.MostCpuSeconds = static_cast<double>(value);
    else {
        // One number sets both the rate and what may come at once: with 3, an address may send
        // three runs together and then gets three more a minute.
        settings.SubmissionsPerMinute = static_cast<double>(value);
        settings.SubmissionBurst = static_cast<double>(value);
    }
}

// Returns the status to end with, so that readCommandLine can hand it straight on to main.
int notUnderstood(const std::string& name) {
    std::fprintf(stderr, "tamborel-scores: '%s' is not understood; try --help\n", name.c_str());
    return 2;
}

// One option that takes text; false when `name` is none of them.
bool setText(scores::ScoresSettings& settings, const std::string& name, const char* value) {
    // An empty --db matches no later branch either and so ends as not understood; the other text
    // options take an empty value.
    if (name == "--db" && *value)
        settings.Database = value;
    else if (name == "--page-origin")
        settings.PageOrigin = value;
    else if (name == "--game-page")
        settings.Links.GamePage = value;
    else if (name == "--public-url") {
        settings.Links.Server = value;
        while (settings.Links.Server.ends_with('/'))
            settings.Links.Server.pop_back();
    } else
        return false;
    return true;
}

// The settings the command line asks for; -1 to go on, else the status to end with.
int readCommandLine(int argc, char** argv, scores::ScoresSettings& settings) {
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--help" || name == "--version") {
            // The string built for the version lives until the whole call ends, so its c_str is
            // still good while fputs reads it.
            std::fputs(name == "--help"
                           ? Usage
                           : ("tamborel-scores " + std::string(gameVersion()) + "\n").c_str(),
                       stdout);
            return 0;
        }
        // From here each option needs a value, so a last word standing alone is refused before
        // `argv[++i]` is read.
        if (i + 1 >= argc)
            return notUnderstood(name);
        const char* value = argv[++i];
        // Stays null for an option that takes text; otherwise it points into Numbers, which
        // outlives the loop.
        const NumberOption* number = nullptr;
        for (const NumberOption& option : Numbers)
            if (name == option.Name)
                number = &option;
        long read = 0;
        // Here the name is known and the value is wrong, so the message shows both, as in '--port
        // 70000'.
        if (number && !readNumber(value, number->Lowest, number->Highest, read))
            return notUnderstood(name + " " + value);
        if (number)
            setNumber(settings, name, read);
        else if (!setText(settings, name, value))
            return notUnderstood(name);
    }
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    scores::ScoresSettings settings;
    // Status 0, after --help or --version, ends the program as well; only -1 goes on to the
    // server.
    if (const int status = readCommandLine(argc, argv, settings); status >= 0)
        return status;
    // Asked before the callback below can fill the address in.
    const bool publicUrlGiven = !settings.Links.Server.empty();
    std::string problem;
    const bool served = scores::runScores(
        settings,
        [&](unsigned short bound) {
            if (!publicUrlGiven)
                settings.Links.Server = "http://127.0.0.1:" + std::to_string(bound);
            std::printf("tamborel-scores: listening on port %u\n", bound);
            // Without the flush a reader at the other end of a pipe might wait for the port until
            // the buffer fills.
            std::fflush(stdout);
        },
        problem);
    if (!served) {
        std::fprintf(stderr, "tamborel-scores: %s\n", problem.c_str());
        return 1;
    }
    return 0;
}
