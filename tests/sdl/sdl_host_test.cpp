#include <gtest/gtest.h>

#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/signalfd.h>
#include <unistd.h>

#include "display/screen.hpp"
#include "display/sdl/sdl_host.hpp"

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

// A frame far ahead of real time, whose sleep a stop signal ends at once: what the frame did
// before it slept is what it did at all.
TEST_F(SdlHostTest, FrameTakesKeysAndShowsTheScreenBeforeItSleeps) {
    SdlHost host;
    Screen screen;
    std::deque<std::string> keys;
    host.frame(screen, keys, 0.0); // ties game time to real time
    pushTyped("m");
    drawLine(screen, 0, 0, 10, 0, 15);
    std::raise(SIGTERM);
    EXPECT_THROW(host.frame(screen, keys, 10.0), QuitRequested);
    EXPECT_FALSE(screen.Changed) << "the changed screen was not shown before the sleep";
    EXPECT_EQ(keys, std::deque<std::string>{"m"});
    signalfd_siginfo taken{};
    EXPECT_EQ(read(host.Signals.Descriptor, &taken, sizeof taken), ssize_t(sizeof taken));
}

} // namespace
