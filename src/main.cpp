#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <system_error>

#include "flow/start_up.hpp"
#include "hosts/network/going_alone.hpp"
#include "hosts/network/guest_directory.hpp"
#include "hosts/replay/playback_host.hpp"
#include "hosts/replay/recording_host.hpp"
#include "hosts/replay/replay_files.hpp"
#include "hosts/sdl/sdl_host.hpp"
#include "hosts/websocket/meeting_place.hpp"
#include "launch/command_line.hpp"
#include "partner/partner_host.hpp"
#include "play/game.hpp"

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
        const Strength strength = strengthNamed(options.PartnerStrength).value_or(Steady);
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
// A host's window, when there is one, shows meanwhile what to give the friend.
bool meetFriend(const LaunchOptions& options, const net::Notice& say, net::NetworkStart& together,
                SdlHost* window) {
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
        return false;
    }
    return true;
}

// The guest's copies of the host's files go however the program ends, a display that cannot
// open included.
struct GuestFilesForgotten {
    net::NetworkStart& Start;
    ~GuestFilesForgotten() { net::forgetGuestFiles(Start); }
};

// The window, under the computer partners, under the other player's keys when there is one,
// under the recording when one is asked for: a recording keeps every key the game took.
int play(const LaunchOptions& options) {
    const net::Notice say = [](const std::string& text) {
        std::fprintf(stderr, "tamborel: %s\n", text.c_str());
    };
    // Copies a killed guest left behind.
    std::error_code noTemporary;
    net::removeLeftGuestDirectories(std::filesystem::temp_directory_path(noTemporary));
    net::NetworkStart together;
    const GuestFilesForgotten forgotten{together};
    // A host's window opens at once, to show what to give the friend while it waits.
    std::optional<SdlHost> window;
    if (options.HostGame)
        window.emplace();
    try {
        if (!meetFriend(options, say, together, window ? &*window : nullptr))
            return 1;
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
    std::optional<net::LockstepHost> lockstep;
    if (together.Link)
        lockstep.emplace(partners, std::move(together.Link), together.Agreed, say);
    Host& shared = lockstep ? static_cast<Host&>(*lockstep) : partners;
    std::optional<RecordingHost> recording;
    if (start) {
        recording.emplace(shared);
        recording->Run = std::move(start->Run);
    }
    // A guest going on alone keeps the rest of the game's score in its own score.txt.
    const auto keepScoresAtHome = [&](Game& game) {
        if (lockstep && !together.GuestDirectory.empty())
            net::keepScoresAtHomeWhenAlone(*lockstep, game.File, ".");
    };
    const bool ended = runGame(recording ? static_cast<Host&>(*recording) : shared, *window,
                               &partners, options, files, keepScoresAtHome);
    if (lockstep) {
        lockstep->WentAlone = {};
        if (ended)
            net::partWell(*lockstep);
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

} // namespace

int main(int argc, char** argv) {
    LaunchOptions options =
        parseCommandLine(std::span<const char* const>(argv + 1, argc > 1 ? argc - 1 : 0));
    if (!options.Error.empty()) {
        std::fprintf(stderr, "tamborel: %s\n", options.Error.c_str());
        return 2;
    }
    if (options.ShowHelp || options.ShowVersion) {
        std::fputs((options.ShowHelp ? helpText() : versionText()).c_str(), stdout);
        return 0;
    }
    if (!options.RelayAddress.empty() && !options.HostGame) {
        std::fprintf(stderr, "tamborel: --relay goes with --host; the friend joins with the "
                             "address it gives\n");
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
    try {
        return options.ReplayFile.empty() ? play(options) : playBack(options);
    } catch (const NoDisplay& failure) {
        std::fprintf(stderr, "tamborel: no display available (SDL: %s)\n", failure.Reason.c_str());
        return 1;
    }
}
