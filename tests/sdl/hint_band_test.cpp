#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "hosts/sdl/hint_strip.hpp"
#include "platform/input/controller_hints.hpp"
#include "sdl/band_reading.hpp"
#include "support/keyless_pads.hpp"
#include "support/ways_on.hpp"

namespace {

struct WindowSize {
    int Width, Height;
};
constexpr WindowSize Sizes[] = {{960, 720},  {640, 480},   {800, 600},
                                {1280, 720}, {1920, 1080}, {1024, 768}};

// The band as the window draws it below the picture of a window of that size, read back.
BandText drawnAndRead(const ControllerHints& hints, WindowSize size) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, size.Width, size.Height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr)
        return {};
    const int band = hintStripHeight(hints, size.Width, size.Height);
    drawHintStrip(surface, hints, band);
    BandText text = readBand(surface, size.Height - band);
    SDL_FreeSurface(surface);
    return text;
}

std::vector<std::string> ascii(const std::vector<std::string>& items) {
    std::vector<std::string> texts;
    for (const std::string& item : items)
        texts.push_back(asciiOf(item));
    return texts;
}

// Every page the game has, as one and as two controllers walk them all (ways_on), with each of
// its answers pointed at in turn: the band says every hint whole, in any usual window, the one
// pointed at black on white, and holds them in one row where one row is enough.
TEST(HintBand, EveryPageHasItsHintsWholeInTheBand) {
    const WaysOnReport walk = walkAllWays([] { return std::make_unique<Pads>(2); });
    ASSERT_GT(walk.Answers.size(), 10u);
    for (const int controllers : {1, 2}) {
        for (const PageAnswers& answers : walk.Answers) {
            Pads pads(controllers);
            pads.pageWaits(answers);
            const int pointed = static_cast<int>(std::max<std::size_t>(1, answers.Answers.size()));
            for (int chosen = 0; chosen < pointed; ++chosen) {
                pads.Keys.Page.Chosen = chosen;
                const ControllerHints hints = hintsFor(pads.Keys);
                if (answers.played() && !answers.AsksPlayKeys) {
                    EXPECT_TRUE(hints.Items.empty()) << "in play, no hints";
                    continue;
                }
                ASSERT_FALSE(hints.Items.empty()) << describe(answers);
                for (const WindowSize size : Sizes) {
                    const BandText read = drawnAndRead(hints, size);
                    EXPECT_EQ(read.Items, ascii(hints.Items))
                        << describe(answers) << " with " << controllers << " controllers at "
                        << size.Width << "x" << size.Height;
                    EXPECT_EQ(read.Chosen, hints.Chosen) << describe(answers);
                }
            }
        }
    }
}

// The band keeps its one row's height wherever one row holds the hints: the picture above it
// stays as large as before.
TEST(HintBand, OneRowWhereOneRowIsEnough) {
    const ControllerHints oneRow[] = {
        {true, {"Play", "Instructions", "Keys"}, 0},
        {true, {"Up/Down: letter", "Right: next", "Left: back", "Start: done"}, -1},
        {true, {"Up/Down", "Right/Left: walk", "A: turn", "B: slide"}, -1},
    };
    for (const ControllerHints& hints : oneRow)
        for (const WindowSize size : Sizes)
            EXPECT_EQ(hintStripHeight(hints, size.Width, size.Height),
                      hintStripHeight(size.Width, size.Height))
                << hints.Items[0] << " at " << size.Width << "x" << size.Height;
    ControllerHints line{
        true, {"Up/Down: letter", "Right: next", "Left: back", "Start: done (alone: b)"}, -1};
    EXPECT_EQ(hintStripHeight(line, 960, 720), 2 * hintStripHeight(960, 720))
        << "two rows where one would cut the hints short";
}

} // namespace
