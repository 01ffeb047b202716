#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <system_error>

#include "around/network/going_alone.hpp"
#include "around/network/guest_directory.hpp"
#include "around/network/rollback_host.hpp"
#include "around/partner/partner_host.hpp"
#include "around/replay/day_clock_host.hpp"
#include "around/replay/playback_host.hpp"
#include "around/replay/recording_host.hpp"
#include "around/replay/replay_files.hpp"
#include "flow/start_up.hpp"
#include "hosts/sdl/sdl_host.hpp"
#include "launch/command_line.hpp"
#include "links/websocket/meeting_place.hpp"
#include "programs/game/join_in_window.hpp"
#include "rules/game.hpp"
#include "scores/client/http_request.hpp"
#include "scores/client/table_replies.hpp"

namespace {

// Runs the game on `host` until it ends, however it ends: true when it ended by itself ("n" at
// "Play again?"). `partners` stands between `host` and the window, so that a recording also
// keeps the keys the computer typed; `prepare` sees the game before it begins.
bool runGame(Host& host, SdlHost& window, PartnerHost* partners, const LaunchOptions& options,
             const std::filesystem::path& files, const std::function<void(Game&)>& prepare = {}) {
    Game game{host};
    game.File.Directory = files;
    if (prepare)
        prepare(game);
    window.Pads.Keys.Bindings = bindingTexts(game.Bindings); // controllers type the bindings
    if (partners) {
        const Strength strength = options.PartnerStrength;
        if (options.PartnerRed)
            addPartner(*partners, Red, strength, bindingTexts(game.Bindings));
        if (options.PartnerPurple)
            addPartner(*partners, Purple, strength, bindingTexts(game.Bindings));
    }
    try {
        runProgram(game);
    } catch (const QuitRequested&) {
        // The window was closed or the program told to stop: that is a normal end.
        return false;
    }
    return true;
}

// While the host waits for its friend, its window says the address to give, in its title and
// in the band below the picture, and answers.
net::HostWaiting waitingIn(SdlHost& window) {
    auto notice = std::make_shared<std::string>();
    auto blank = std::make_shared<Screen>();
    return {[&window, notice](const std::string& toGive) {
                *notice = "Waiting for your friend: give them " + toGive;
                std::string first = toGive.substr(0, toGive.find(" or "));
                if (first.starts_with("ws://"))
                    first = first.substr(5);
                window.View.Hints = {true, {"To join: " + first}, -1};
                window.View.NeedsShowing = true;
            },
            [&window, notice, blank] { window.keepAlive(*blank, 0, *notice); }};
}

// Meets the friend of a network game before the game begins; no link when none was asked for.
// A host's window, when there is one, shows meanwhile what to give the friend; a guest's asks
// for the address when none was given. The program's status when it is to end instead.
std::optional<int> meetFriend(const LaunchOptions& options, const net::Notice& say,
                              net::NetworkStart& together, SdlHost* window) {
    if (options.JoinGame && options.JoinAddress.empty()) {
        std::optional<net::NetworkStart> met = joinInWindow(*window, gameVersion(), say);
        if (!met)
            return 0; // the player gave up
        together = std::move(*met);
        return std::nullopt;
    }
    const net::HostWaiting waiting = window ? waitingIn(*window) : net::HostWaiting{};
    if (options.HostGame && !options.RelayAddress.empty())
        together = net::hostGameViaRelay(options.RelayAddress, gameVersion(), ".", 1, say, waiting);
    else if (options.HostGame)
        together = net::hostGame(
            {options.HostAddress, options.HostPort ? options.HostPort : net::DefaultPort},
            gameVersion(), ".", 1, say, waiting);
    else if (!options.JoinAddress.empty())
        together = net::joinGame(options.JoinAddress, gameVersion());
    if ((options.HostGame || !options.JoinAddress.empty()) && !together.Link) {
        say(together.Problem);
        return 1;
    }
    return std::nullopt;
}

// How this side plays ahead of the friend in play: the command line's, else the defaults.
net::PlayAhead playAhead(const LaunchOptions& options) {
    net::PlayAhead ahead;
    if (options.RollbackFrames >= 0)
        ahead.RollbackFrames = options.RollbackFrames;
    if (options.InputDelayFrames >= 0)
        ahead.InputDelayFrames = options.InputDelayFrames;
    return ahead;
}

// The guest's copies of the host's files go however the program ends, a display that cannot
// open included.
struct GuestFilesForgotten {
    net::NetworkStart& Start;
    ~GuestFilesForgotten() { net::forgetGuestFiles(Start); }
};

// The window, under the computer partners, under the other player's keys when there is one,
// under the day's clock for the day's game, under the recording when one is asked for: a
// recording keeps every key the game took.
int play(const LaunchOptions& options, std::optional<long long> dayClockMs) {
    const net::Notice say = [](const std::string& text) {
        std::fprintf(stderr, "tamborel: %s\n", text.c_str());
    };
    // Copies a killed guest left behind.
    std::error_code noTemporary;
    net::removeLeftGuestDirectories(std::filesystem::temp_directory_path(noTemporary));
    net::NetworkStart together;
    const GuestFilesForgotten forgotten{together};
    // A host's window opens at once, to show what to give the friend while it waits; a guest's
    // without an address, to ask for it.
    std::optional<SdlHost> window;
    if (options.HostGame || (options.JoinGame && options.JoinAddress.empty()))
        window.emplace();
    try {
        if (const std::optional<int> status =
                meetFriend(options, say, together, window ? &*window : nullptr))
            return *status;
    } catch (const QuitRequested&) {
        return 0; // the window was closed, or the program stopped, while it waited
    }
    const std::filesystem::path files =
        together.GuestDirectory.empty() ? std::filesystem::path(".") : together.GuestDirectory;
    std::optional<RecordingStart> start;
    if (!options.RecordFile.empty()) {
        start = startRecording(files);
        if (!start->Error.empty()) {
            std::fprintf(stderr, "tamborel: cannot record: %s\n", start->Error.c_str());
            return 1;
        }
    }
    if (!window)
        window.emplace();
    PartnerHost partners(*window);
    std::optional<net::RollbackHost> withFriend;
    if (together.Link)
        withFriend.emplace(partners, std::move(together.Link), together.Agreed, playAhead(options),
                           say);
    if (withFriend)
        withFriend->Again = std::move(together.Again);
    Host& shared = withFriend ? static_cast<Host&>(*withFriend) : partners;
    std::optional<DayClockHost> day; // the day's game: its clock under the recording
    if (dayClockMs)
        day.emplace(shared, *dayClockMs);
    Host& clocked = day ? static_cast<Host&>(*day) : shared;
    std::optional<RecordingHost> recording;
    if (start) {
        recording.emplace(clocked);
        recording->Run = std::move(start->Run);
        recording->Run.ComputerColours =
            (options.PartnerRed ? ComputerRed : 0) | (options.PartnerPurple ? ComputerPurple : 0);
    }
    // A guest going on alone keeps the rest of the game's score in its own score.txt.
    const auto keepScoresAtHome = [&](Game& game) {
        if (withFriend && !together.GuestDirectory.empty())
            net::keepScoresAtHomeWhenAlone(*withFriend, game.File, ".");
    };
    const bool ended = runGame(recording ? static_cast<Host&>(*recording) : clocked, *window,
                               &partners, options, files, keepScoresAtHome);
    if (withFriend) {
        withFriend->WentAlone = {};
        if (ended)
            net::partWell(*withFriend);
    }
    if (recording) {
        const std::string error = saveReplay(options.RecordFile, recording->Run);
        if (!error.empty()) {
            std::fprintf(stderr, "tamborel: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}

// Plays the replay on copies of its files, never on the player's.
int playBack(const LaunchOptions& options) {
    const std::string& replayFile = options.ReplayFile;
    ReplayReading reading = loadReplay(replayFile);
    if (!reading.Error.empty()) {
        std::fprintf(stderr, "tamborel: cannot play %s: %s\n", replayFile.c_str(),
                     reading.Error.c_str());
        return 1;
    }
    const PlaybackDirectory files(reading.Run);
    if (files.Path.empty()) {
        std::fprintf(stderr, "tamborel: cannot play %s: no private directory could be made\n",
                     replayFile.c_str());
        return 1;
    }
    SdlHost window;
    PlaybackHost host(window, std::move(reading.Run));
    runGame(host, window, nullptr, options, files.Path);
    return 0;
}

// --submit: the replay sent to the world table, and the ranks its lines reached.
int submit(const LaunchOptions& options) {
    const ReplayReading reading = loadReplay(options.SubmitFile);
    if (!reading.Error.empty()) {
        std::fprintf(stderr, "tamborel: cannot send %s: %s\n", options.SubmitFile.c_str(),
                     reading.Error.c_str());
        return 1;
    }
    const scores_client::HttpReply reply =
        scores_client::httpRequest(scores_client::serverAddress(options.SubmitUrl), "POST",
                                   "/api/runs", replayText(reading.Run));
    const scores_client::Report report = scores_client::submitReport(reply);
    std::fputs(("tamborel: " + report.Text).c_str(), report.Entered ? stdout : stderr);
    return report.Entered ? 0 : 1;
}

// --today: the day's clock reading, from the world table.
std::optional<long long> todaysClock(const LaunchOptions& options) {
    const scores_client::DayClock day = scores_client::dayClockOf(scores_client::httpRequest(
        scores_client::serverAddress(options.TodayUrl), "GET", "/api/today", "", 30));
    if (!day.Problem.empty()) {
        std::fprintf(stderr, "tamborel: %s\n", day.Problem.c_str());
        return std::nullopt;
    }
    std::fprintf(stderr, "tamborel: the day's game of %s%s\n", day.Day.c_str(),
                 options.RecordFile.empty()
                     ? "; with --record FILE it can be sent to the table with --submit"
                     : "");
    return day.ClockMs;
}

} // namespace

int main(int argc, char** argv) {
    LaunchOptions options =
        parseCommandLine(std::span<const char* const>(argv + 1, argc > 1 ? argc - 1 : 0));
    if (!options.Error.empty()) {
        std::fprintf(stderr, "tamborel: %s\n", options.Error.c_str());
        return 2;
    }
    if (options.ShowHelp || options.ShowVersion) {
        std::fputs((options.ShowHelp ? helpText(options.Directory) : versionText()).c_str(),
                   stdout);
        return 0;
    }
    if (!options.RelayAddress.empty() && !options.HostGame) {
        std::fprintf(stderr, "tamborel: --relay goes with --host; the friend joins with the "
                             "address it gives\n");
        return 2;
    }
    if ((options.RollbackFrames >= 0 || options.InputDelayFrames >= 0) && !options.HostGame &&
        !options.JoinGame) {
        std::fprintf(stderr, "tamborel: --rollback-frames and --input-delay go with --host or "
                             "--join\n");
        return 2;
    }
    // The game names its files, and F12 its pictures, relative to the current directory: moving
    // there moves them all. A replay named on the command line stays where it was named.
    if (!options.Directory.empty()) {
        for (std::string* file : {&options.RecordFile, &options.ReplayFile})
            if (!file->empty())
                *file = std::filesystem::absolute(*file).string();
        std::error_code failure;
        std::filesystem::current_path(options.Directory, failure);
        if (failure) {
            std::fprintf(stderr, "tamborel: cannot use the directory '%s': %s\n",
                         options.Directory.c_str(), failure.message().c_str());
            return 2;
        }
    }
    if (!options.SubmitUrl.empty())
        return submit(options);
    std::optional<long long> dayClockMs;
    if (!options.TodayUrl.empty() && !(dayClockMs = todaysClock(options)))
        return 1;
    try {
        return options.ReplayFile.empty() ? play(options, dayClockMs) : playBack(options);
    } catch (const NoDisplay& failure) {
        std::fprintf(stderr, "tamborel: no display available (SDL: %s)\n", failure.Reason.c_str());
        return 1;
    }
}
