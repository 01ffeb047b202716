// The platform's own costs on the headless host, in real time: a whole-screen fill and a second
// of game time spent in idle polls. Run it and read it; it asserts nothing.
#include <cstdio>

#include "hosts/headless/headless_host.hpp"
#include "platform/console.hpp"
#include "platform/screen/drawing.hpp"
#include "platform/screen/screen.hpp"

#include "median_time.hpp"

namespace {

constexpr int Runs = 200; // timed repetitions of each figure; the median is shown

void report(const char* what, double milliseconds, double targetMilliseconds) {
    std::printf("%-58s %8.3f ms   (target: under %g ms)%s\n", what, milliseconds,
                targetMilliseconds, milliseconds < targetMilliseconds ? "" : "   MISSED");
}

} // namespace

int main() {
    HeadlessHost host;
    Console console{host};
    Screen& screen = console.TheScreen;
    setScreenMode(screen, ScreenMode::GraphicsMode);

    // Every pixel is of the region, so each fill paints all 64000 (64 ms of game time).
    const double fill = medianMilliseconds(
        Runs, false, [&](int run) { floodFill(console, 160, 100, 1 + run % 200, 255); });
    report("headless: floodFill of the whole 320x200 screen", fill, 1.0);

    // 9000 polls with no key waiting: one second of game time.
    const double polls = medianMilliseconds(Runs, false, [&](int) {
        for (int i = 0; i < 9000; ++i)
            if (!pollKey(console).empty())
                std::puts("unexpected key");
    });
    report("headless: 9000 idle pollKey calls", polls, 1.0);
    return 0;
}
