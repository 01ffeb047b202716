#include <cstdio>

#include "flow/start_up.hpp"
#include "hosts/sdl/sdl_host.hpp"
#include "play/game.hpp"

int main() {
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
