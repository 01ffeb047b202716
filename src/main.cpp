#include <cstdio>
#include <optional>
#include <span>

#include "flow/start_up.hpp"
#include "hosts/sdl/sdl_host.hpp"
#include "hosts/websocket/meeting_place.hpp"
#include "launch/command_line.hpp"
#include "play/game.hpp"

int main(int argc, char** argv) {
    const LaunchOptions options =
        parseCommandLine(std::span<const char* const>(argv + 1, argc > 1 ? argc - 1 : 0));
    if (!options.Error.empty()) {
        std::fprintf(stderr, "tamborel: %s\n", options.Error.c_str());
        return 2;
    }
    if (options.ShowHelp || options.ShowVersion) {
        std::fputs((options.ShowHelp ? helpText() : versionText()).c_str(), stdout);
        return 0;
    }
    // A game with a friend elsewhere: meet before the window opens.
    const net::Notice say = [](const std::string& text) {
        std::fprintf(stderr, "tamborel: %s\n", text.c_str());
    };
    net::NetworkStart together;
    if (options.HostGame && !options.RelayAddress.empty())
        together = net::hostGameViaRelay(options.RelayAddress, gameVersion(), ".", 1, say);
    else if (options.HostGame)
        together = net::hostGame(options.HostPort ? options.HostPort : net::DefaultPort,
                                 gameVersion(), ".", 1, say);
    else if (!options.JoinAddress.empty())
        together = net::joinGame(options.JoinAddress, gameVersion());
    if (!options.RelayAddress.empty() && !options.HostGame) {
        say("--relay goes with --host; the friend joins with the address it gives");
        return 2;
    }
    if ((options.HostGame || !options.JoinAddress.empty()) && !together.Link) {
        say(together.Problem);
        return 1;
    }
    int status = 0;
    try {
        SdlHost host;
        std::optional<net::LockstepHost> lockstep;
        if (together.Link)
            lockstep.emplace(host, std::move(together.Link), together.Agreed, say);
        Game game{lockstep ? static_cast<Host&>(*lockstep) : host};
        if (!together.GuestDirectory.empty())
            game.File.Directory = together.GuestDirectory;
        host.Pads.Keys.Bindings = bindingTexts(game.Bindings); // controllers type the bindings
        runProgram(game);
    } catch (const NoDisplay& failure) {
        std::fprintf(stderr, "tamborel: no display available (SDL: %s)\n", failure.Reason.c_str());
        status = 1;
    } catch (const QuitRequested&) {
        // The window was closed or the program told to stop: that is a normal end.
    }
    net::forgetGuestFiles(together);
    return status;
}
