#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "hosts/host_contract.hpp"
#include "hosts/sdl/sdl_host.hpp"

namespace {

// The window host on SDL's display-less "dummy" driver; keys and the close come as SDL events.
struct SdlDriver : HostDriver {
    std::unique_ptr<SdlHost> Host;
    SdlDriver() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        Host = std::make_unique<SdlHost>();
    }
    ::Host& host() override { return *Host; }
    void type(const std::vector<std::string>& keys) override {
        for (const std::string& key : keys) {
            SDL_Event event{};
            event.type = SDL_TEXTINPUT;
            std::snprintf(event.text.text, sizeof event.text.text, "%s", key.c_str());
            SDL_PushEvent(&event);
        }
    }
    void requestStop() override {
        SDL_Event event{};
        event.type = SDL_QUIT;
        SDL_PushEvent(&event);
    }
};

INSTANTIATE_TEST_SUITE_P(Sdl, HostContract,
                         ::testing::Values(HostUnderTest{
                             "Sdl", [] { return std::make_unique<SdlDriver>(); }}),
                         hostName);

} // namespace
