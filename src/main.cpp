#include <cstdio>
#include <filesystem>
#include <span>
#include <system_error>

#include "flow/start_up.hpp"
#include "hosts/sdl/sdl_host.hpp"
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
    // The game names its files, and F12 its pictures, relative to the current directory: moving
    // there moves them all.
    if (!options.Directory.empty()) {
        std::error_code failure;
        std::filesystem::current_path(options.Directory, failure);
        if (failure) {
            std::fprintf(stderr, "tamborel: cannot use the directory '%s': %s\n",
                         options.Directory.c_str(), failure.message().c_str());
            return 2;
        }
    }
    try {
        SdlHost host;
        Game game{host};
        host.Pads.Keys.Bindings = bindingTexts(game.Bindings); // controllers type the bindings
        runProgram(game);
    } catch (const NoDisplay& failure) {
        std::fprintf(stderr, "tamborel: no display available (SDL: %s)\n", failure.Reason.c_str());
        return 1;
    } catch (const QuitRequested&) {
        // The window was closed or the program told to stop: that is a normal end.
    }
    return 0;
}
