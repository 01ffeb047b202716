#include <cstdio>
#include <span>

#include "flow/start_up.hpp"
#include "hosts/sdl/sdl_host.hpp"
#include "launch/command_line.hpp"
#include "partner/partner_host.hpp"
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
    try {
        SdlHost host;
        // The computer partner types through the host, as the controllers do.
        PartnerHost partners(host);
        Game game{partners};
        host.Pads.Keys.Bindings = bindingTexts(game.Bindings); // controllers type the bindings
        const Strength strength = strengthNamed(options.PartnerStrength).value_or(Steady);
        if (options.PartnerRed)
            addPartner(partners, Red, strength, bindingTexts(game.Bindings));
        if (options.PartnerPurple)
            addPartner(partners, Purple, strength, bindingTexts(game.Bindings));
        runProgram(game);
    } catch (const NoDisplay& failure) {
        std::fprintf(stderr, "tamborel: no display available (SDL: %s)\n", failure.Reason.c_str());
        return 1;
    } catch (const QuitRequested&) {
        // The window was closed or the program told to stop: that is a normal end.
    }
    return 0;
}
