/*
 * Checks what controllers type on pages that wait for an answer or a line, and the hints shown for
 * them. pageWaits tells the shared ControllerKeys which answers are open, pressInput and
 * repeatHeldInputs turn buttons into queued keys, and the tests compare those keys or the line
 * they add up to. The pointer and the line being written last between calls, so the order of page
 * changes and presses decides the result.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/input/controller_hints.hpp"
#include "platform/input/controller_keys.hpp"
#include "platform/input/keys.hpp"
#include "rules/bindings.hpp"

namespace {

using Keys = std::deque<std::string>;
using enum PadInput;

const PageAnswers Menu = answersOf({{"3", "Play"}, {"1", "Instructions"}, {"2", "Keys"}});

// Two controllers on a page, pressed and let go in turn.
struct PageTest : ::testing::Test {
    // Declared before pads, which keeps pointers to these texts and must not outlive them.
    KeyBindings bindings;
    ControllerKeys pads;
    double now = 0;

    PageTest() {
        pads.Bindings = bindingTexts(bindings);
        takePlace(pads, 10);
        takePlace(pads, 11);
    }
    Keys press(std::vector<PadInput> inputs, int place = 0) {
        Keys keys;
        for (const PadInput input : inputs) {
            pressInput(pads, place, input, now, keys);
            releaseInput(pads, place, input);
        }
        return keys;
    }
};

// The line a game's line editing makes of keys: Backspace takes the last character back.
std::string edited(const Keys& keys) {
    // Reading stops at the first Enter; a line without one comes back without the mark. Backspace
    // on an empty line does nothing.
    std::string line;
    for (const std::string& key : keys) {
        if (key == keys::Enter)
            return line + "<Enter>";
        if (key == keys::Backspace && !line.empty())
            line.pop_back();
        else if (key != keys::Backspace)
            line += key;
    }
    return line;
}

TEST_F(PageTest, TheDpadPointsAtAnAnswerAndSouthOrStartGivesIt) {
    pageWaits(pads, Menu);
    const struct {
        std::vector<PadInput> Inputs;
        Keys Gives;
    } cases[] = {
        {{South}, {"3"}},
        {{Start}, {"3"}},
        {{Right, South}, {"1"}},
        {{Right, Right, Start}, {"2"}},
        {{Right, Right, Right, South}, {"3"}}, // round again
        {{Left, South}, {"2"}},
        {{Down, Down, South}, {"2"}},
        {{StickUp, South}, {"2"}},
        {{East, West, North, LeftShoulder, RightShoulder, Back}, {}}, // play's buttons
    };
    for (const auto& c : cases) {
        pageWaits(pads, Menu);
        // A different page in between puts the pointer back on the first answer; Menu straight
        // after Menu would keep it where the last case left it.
        pageWaits(pads, answersOf({{"\r", "Go"}}));
        pageWaits(pads, Menu);
        EXPECT_EQ(press(c.Inputs), c.Gives) << c.Inputs.size() << " inputs";
    }
}

TEST_F(PageTest, ThePointerStaysWhenThePageWaitsAgainForTheSameAnswers) {
    pageWaits(pads, Menu);
    press({Right});
    pageWaits(pads, Menu);
    EXPECT_EQ(press({South}), Keys{"1"}) << "the same page drawn again";
    pageWaits(pads, answersOf({{"y", "Play again"}, {"n", "End"}}));
    EXPECT_EQ(press({South}), Keys{"y"}) << "a new page points at its first answer";
    EXPECT_EQ(press({South}, 1), Keys{"y"}) << "the second controller points with the first";
}

TEST_F(PageTest, ALineIsWrittenLetterByLetterAndEndedByStart) {
    // Up writes A and then steps it on, so three give C. Right opens an empty place, where Up
    // starts from the letter before: Up, Up, Right, Up gives BB. Left from an empty place goes
    // back to the letter before it, so the next Up turns AA into AB. A place left empty adds
    // nothing to the line.
    const struct {
        std::vector<PadInput> Inputs;
        const char* Line;
    } cases[] = {
        {{Up, Start}, "A<Enter>"},
        {{Up, Up, Up, Start}, "C<Enter>"},
        {{Up, Down, Down, Start}, "&<Enter>"}, // round the letters backwards
        {{Up, Up, Right, Up, Start}, "BB<Enter>"},
        {{Up, Right, Right, Start}, "AA<Enter>"},
        {{Up, Right, Up, Up, Left, Left, Up, Start}, "A<Enter>"},
        {{Up, Right, Up, Right, Left, Up, Start}, "AB<Enter>"},
        {{Left, Left, Up, Start}, "A<Enter>"},
        {{StickUp, StickDown, StickDown, Right, Start}, "&<Enter>"},
        {{Up, South, East, West, North, Back, LeftShoulder, RightShoulder, Start}, "A<Enter>"},
        {{Start}, "<Enter>"},
    };
    for (const auto& c : cases) {
        pageWaits(pads, lineAnswer());
        EXPECT_EQ(edited(press(c.Inputs)), c.Line) << c.Inputs.size() << " inputs";
    }
}

TEST_F(PageTest, StartAloneGivesTheDefaultOfItsPlace) {
    pageWaits(pads, lineAnswer("r", "p"));
    EXPECT_EQ(press({Start}, 0), (Keys{"r", "\r"}));
    EXPECT_EQ(press({Start}, 1), (Keys{"p", "\r"}));
    EXPECT_EQ(edited(press({Up, Up, Start}, 1)), "B<Enter>") << "a line written is its own";
    EXPECT_EQ(press({Start}, 1), (Keys{"p", "\r"})) << "the next line starts empty";
}

TEST_F(PageTest, ANewPageStopsAHeldMoveAndOnlyALetterRepeats) {
    Keys keys;
    pressInput(pads, 0, Up, now, keys);
    repeatHeldInputs(pads, 0.6, keys);
    ASSERT_EQ(keys.size(), 2u) << "held in play, it repeats";
    pageWaits(pads, answersOf({{"\r", "Back to work"}}));
    // Back in play with Up still down: the hold must not come back to life once the page has gone.
    pageWaits(pads, {});
    keys.clear();
    repeatHeldInputs(pads, 2.0, keys);
    EXPECT_EQ(keys, Keys{}) << "the page changed under it";

    pageWaits(pads, Menu);
    pressInput(pads, 0, Right, 3.0, keys);
    repeatHeldInputs(pads, 4.0, keys);
    releaseInput(pads, 0, Right);
    // Right moved the pointer from 3 to 1 when pressed; a repeat would have reached 2.
    EXPECT_EQ(press({South}), Keys{"1"}) << "a held d-pad points one answer on";

    pageWaits(pads, lineAnswer());
    keys.clear();
    pressInput(pads, 0, Up, 5.0, keys);
    repeatHeldInputs(pads, 5.6, keys);
    repeatHeldInputs(pads, 5.7, keys);
    EXPECT_EQ(edited(keys), "C") << "a held up steps on through the letters";
}

TEST(ControllerHints, ThePageAnswersAreShownOnlyWhileAControllerIsPluggedIn) {
    ControllerKeys pads;
    // The page is set before a controller comes, so its answers must be kept for one plugged in
    // later.
    pageWaits(pads, Menu);
    EXPECT_FALSE(hintsFor(pads).Shown);
    takePlace(pads, 4);
    const ControllerHints menu = hintsFor(pads);
    EXPECT_TRUE(menu.Shown);
    EXPECT_EQ(menu.Items, (std::vector<std::string>{"Play", "Instructions", "Keys"}));
    EXPECT_EQ(menu.Chosen, 0);
    pageWaits(pads, {});
    EXPECT_TRUE(hintsFor(pads).Items.empty()) << "in play, no hints";
    pageWaits(pads, lineAnswer());
    // -1 means no item is pointed at: a line page has hints but no answers to choose from.
    EXPECT_EQ(hintsFor(pads).Chosen, -1);
    EXPECT_FALSE(hintsFor(pads).Items.empty());
    EXPECT_EQ(asciiOf("Level \u2212"), "Level -");
    // A character with no ASCII form gives one question mark, however many bytes it takes.
    EXPECT_EQ(asciiOf("caf\u00e9!"), "caf?!");
}

} // namespace
