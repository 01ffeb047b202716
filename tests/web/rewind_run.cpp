// Play taken back and played again in WebAssembly, built as the page is (Asyncify included, the
// play loop the one function on the way that catches): every frame against a straight run's.
// Prints what it found, with the longest return (in `make bench` too); status 1 when a frame
// differs or play was never taken back.
#include <cstdio>

#include "flow/rewinding_host.hpp"

// The run to its end; named in cmake/web.cmake's catch list.
void runToItsEnd(Host& host) {
    TestGame files; // for the game's directory
    Game game{host};
    game.File.Directory = files.dir;
    try {
        runProgram(game);
    } catch (const QuitRequested&) {
    }
}

int main() {
    constexpr long Frames = 30000;
    RewindingHost straight(5, Frames);
    runToItsEnd(straight);
    RewindingHost rewinding(6, Frames);
    rewinding.Straight = &straight;
    runToItsEnd(rewinding);
    std::printf("frames %ld, taken back %ld times (1 to 15 frames), %ld frames played again, "
                "%ld differing; the longest going back and playing again %.2f ms\n",
                rewinding.Live, rewinding.Rewinds, rewinding.FramesAgain, rewinding.Mismatches,
                rewinding.LongestReplaySeconds * 1e3);
    const bool held = rewinding.Live == Frames && rewinding.Mismatches == 0 &&
                      rewinding.Rewinds > 500 && rewinding.LeavesTakenBack > 0;
    return held ? 0 : 1;
}
