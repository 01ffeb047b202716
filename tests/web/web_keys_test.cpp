/*
 * Feeds browser key presses to translateKey and checks the three parts of its outcome: the bytes
 * for the game, an action for the page itself, and whether the browser is denied its own use of
 * the key. In these cases a press gives bytes or an action, never both, and one that gives neither
 * is left to the browser.
 */
#include <gtest/gtest.h>

#include <string>

#include "hosts/web/web_keys.hpp"

namespace {

using namespace std::string_literals;

struct KeyCase {
    // Filled in the order key name, Ctrl, Alt, Meta; a flag left out counts as not held.
    BrowserKey Press;
    std::string Value; // what the game gets
    bool Taken;        // the browser's own use is stopped
};

TEST(WebKeys, GiveTheWindowHostsValuesAndStopTheBrowsersOwnUse) {
    // The s suffix keeps the leading zero byte, at which a plain literal would end and compare as
    // empty. Function keys count upwards in their second byte: F1 is a semicolon, F5 four codes on
    // is a question mark.
    const KeyCase cases[] = {
        {{"a"}, "a", true},
        {{"A"}, "A", true},
        {{" "}, " ", true}, // would scroll the page
        {{"~"}, "~", true},
        {{"Enter"}, "\r", true},
        {{"Backspace"}, "\b", true}, // would go back
        {{"Tab"}, "\t", true},       // would move the focus
        {{"Escape"}, "\x1b", true},
        {{"ArrowUp"}, "\0H"s, true},
        {{"ArrowDown"}, "\0P"s, true},
        {{"ArrowLeft"}, "\0K"s, true},
        {{"ArrowRight"}, "\0M"s, true},
        {{"PageDown"}, "\0Q"s, true},
        {{"Home"}, "\0G"s, true},
        {{"Delete"}, "\0S"s, true},
        {{"F1"}, "\0;"s, true},
        {{"F10"}, "\0D"s, true},
        {{"r", false, true}, "r", true},        // Alt alone types as on the desktop
        {{"@", true, true}, "@", true},         // AltGr
        {{"r", true}, "", false},               // Ctrl+R reloads
        {{"c", false, false, true}, "", false}, // Meta+C copies
        {{"ArrowUp", true}, "", false},
        {{"Shift"}, "", false},
        {{"Dead"}, "", false},
        {{"\xc3\xa9"}, "", false}, // a character outside ASCII is dropped
        {{"F5"}, "\0?"s, true},
    };
    for (const KeyCase& c : cases) {
        const KeyOutcome outcome = translateKey(c.Press);
        EXPECT_EQ(outcome.Action, PageKey::None) << c.Press.Key;
        EXPECT_EQ(outcome.Value, c.Value) << c.Press.Key;
        EXPECT_EQ(outcome.TakenFromPage, c.Taken) << c.Press.Key;
    }
}

// Alt is not ignored for every key: Alt+r types a plain r, but Alt+Enter must toggle fullscreen
// and not send the carriage return that Enter alone gives.
TEST(WebKeys, FullscreenAndPictureKeysNeverReachTheGame) {
    const struct {
        BrowserKey Press;
        PageKey Action;
    } cases[] = {
        {{"F11"}, PageKey::ToggleFullscreen},
        {{"Enter", false, true}, PageKey::ToggleFullscreen},
        {{"F12"}, PageKey::Screenshot},
    };
    for (const auto& c : cases) {
        const KeyOutcome outcome = translateKey(c.Press);
        EXPECT_EQ(outcome.Action, c.Action) << c.Press.Key;
        EXPECT_TRUE(outcome.Value.empty()) << c.Press.Key;
        EXPECT_TRUE(outcome.TakenFromPage) << c.Press.Key;
    }
}

} // namespace
