#include <gtest/gtest.h>

#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/signalfd.h>
#include <unistd.h>

#include "hosts/sdl/sdl_host.hpp"
#include "platform/screen/screen.hpp"

namespace {

// The window of SDL's "dummy" driver: no display needed.
struct SdlHostTest : ::testing::Test {
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 1); }
};

void pushTyped(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::snprintf(event.text.text, sizeof event.text.text, "%s", text);
    SDL_PushEvent(&event);
}

// Whether any pixel of the window's surface is lit.
bool windowShowsAnything(const SdlHost& host) {
    SDL_Surface* surface = SDL_GetWindowSurface(host.View.Window);
    if (surface == nullptr)
        return false;
    const auto* bytes = static_cast<const Uint8*>(surface->pixels);
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x) {
            Uint32 value = 0;
            std::memcpy(&value, bytes + y * surface->pitch + x * surface->format->BytesPerPixel,
                        surface->format->BytesPerPixel);
            Uint8 r = 0, g = 0, b = 0;
            SDL_GetRGB(value, surface->format, &r, &g, &b);
            if (r != 0 || g != 0 || b != 0)
                return true;
        }
    return false;
}

// A frame far ahead of real time, whose sleep a stop signal ends at once: what the frame did
// before it slept is what it did at all.
TEST_F(SdlHostTest, FrameTakesKeysAndShowsTheScreenBeforeItSleeps) {
    SdlHost host;
    Screen screen;
    std::deque<std::string> keys;
    EXPECT_TRUE(host.frame(screen, keys, 0.0)); // ties game time to real time
    screen.Changed = false;
    ASSERT_FALSE(windowShowsAnything(host));
    pushTyped("m");
    drawLine(screen, 0, 0, 10, 0, 15);
    std::raise(SIGTERM);
    EXPECT_THROW(host.frame(screen, keys, 10.0), QuitRequested);
    EXPECT_TRUE(windowShowsAnything(host)) << "the changed screen was not shown before the sleep";
    EXPECT_EQ(keys, std::deque<std::string>{"m"});
    signalfd_siginfo taken{};
    EXPECT_EQ(read(host.Signals.Descriptor, &taken, sizeof taken), ssize_t(sizeof taken));
}

// A window without pixels shows nothing: the host must not report the screen shown, so that the
// game keeps it changed, and the next picture is drawn whole.
TEST_F(SdlHostTest, AWindowWithoutPixelsShowsNothingAndSaysSo) {
    SdlHost host;
    Screen screen;
    drawLine(screen, 0, 0, 10, 0, 15);
    SDL_Surface* empty = SDL_CreateRGBSurfaceWithFormat(0, 0, 0, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(empty, nullptr) << SDL_GetError();
    for (SDL_Surface* surface : {empty, static_cast<SDL_Surface*>(nullptr)}) {
        EXPECT_FALSE(showScreenOn(host.View, screen, surface));
        EXPECT_TRUE(host.View.NeedsShowing);
    }
    SDL_FreeSurface(empty);
    EXPECT_TRUE(showScreen(host.View, screen));
    EXPECT_FALSE(host.View.NeedsShowing);
    EXPECT_TRUE(windowShowsAnything(host));
}

// While the game waits on the other player the window answers: what is typed waits for the next
// frame, the wait is said in the title until then, and a close or a stop signal ends the game.
TEST_F(SdlHostTest, KeptAliveTheWindowTakesItsEventsAndSaysTheWaitInItsTitle) {
    SdlHost host;
    host.KeepsPace = false;
    Screen screen;
    std::deque<std::string> keys;
    host.frame(screen, keys, 0.0);
    pushTyped("m");
    host.keepAlive(screen, 0.0, "Waiting for the other player...");
    EXPECT_STREQ(SDL_GetWindowTitle(host.View.Window),
                 "Tamborel - Waiting for the other player...");
    EXPECT_TRUE(keys.empty());
    pushTyped("n");
    host.frame(screen, keys, 0.0);
    EXPECT_EQ(keys, (std::deque<std::string>{"m", "n"}));
    EXPECT_STREQ(SDL_GetWindowTitle(host.View.Window), "Tamborel");

    SDL_Event close{};
    close.type = SDL_QUIT;
    SDL_PushEvent(&close);
    EXPECT_THROW(host.keepAlive(screen, 0.0, ""), QuitRequested);
    std::raise(SIGTERM);
    EXPECT_THROW(host.keepAlive(screen, 0.0, ""), QuitRequested);
    signalfd_siginfo taken{};
    EXPECT_EQ(read(host.Signals.Descriptor, &taken, sizeof taken), ssize_t(sizeof taken));
}

} // namespace
