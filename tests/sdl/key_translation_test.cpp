/*
 * Checks how SDL keyboard events become the keys the game reads. A key press yields a value for
 * keys such as arrows and Enter, while characters come from SDL's separate text events, so each
 * arrives once; a few presses belong to the window instead. Most tests hand built events straight
 * to the translation functions. The last one queues real SDL events and lets a host work through
 * them in one frame, inside a temporary working directory.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <random>
#include <string>

#include "hosts/sdl/key_translation.hpp"
#include "hosts/sdl/sdl_host.hpp"
#include "platform/screen/screen.hpp"

namespace {

// Builds a key press without SDL's queue. Fields not set here stay zero, so it is a first press
// and not an automatic repeat; `held` is a mask of KMOD_ bits.
SDL_KeyboardEvent press(SDL_Keycode code, Uint16 held = KMOD_NONE) {
    SDL_KeyboardEvent event{};
    event.type = SDL_KEYDOWN;
    event.state = SDL_PRESSED;
    event.keysym.sym = code;
    event.keysym.mod = held;
    return event;
}

// What the game sees of a key without a character: a zero byte, then the PC scan code.
std::string scanCodeValue(int scanCode) {
    // The braces list two characters, which keeps the leading zero byte; built from a C string,
    // the value would end before it.
    return std::string{'\0', static_cast<char>(scanCode)};
}

struct ExtendedKey {
    const char* name;
    SDL_Keycode code;
    int scanCode;
};

// clang-format off
constexpr ExtendedKey ExtendedKeys[] = {
    {"Up", SDLK_UP, 0x48},          {"Down", SDLK_DOWN, 0x50},
    {"Left", SDLK_LEFT, 0x4B},      {"Right", SDLK_RIGHT, 0x4D},
    {"Home", SDLK_HOME, 0x47},      {"End", SDLK_END, 0x4F},
    {"Page Up", SDLK_PAGEUP, 0x49}, {"Page Down", SDLK_PAGEDOWN, 0x51},
    {"Insert", SDLK_INSERT, 0x52},  {"Delete", SDLK_DELETE, 0x53},
    {"F1", SDLK_F1, 0x3B},          {"F2", SDLK_F2, 0x3C},
    {"F3", SDLK_F3, 0x3D},          {"F4", SDLK_F4, 0x3E},
    {"F5", SDLK_F5, 0x3F},          {"F6", SDLK_F6, 0x40},
    {"F7", SDLK_F7, 0x41},          {"F8", SDLK_F8, 0x42},
    {"F9", SDLK_F9, 0x43},          {"F10", SDLK_F10, 0x44},
};

// The keypad with Num Lock off: the keys printed under its digits and its point.
constexpr ExtendedKey KeypadWithoutNumLock[] = {
    {"keypad 8", SDLK_KP_8, 0x48}, {"keypad 2", SDLK_KP_2, 0x50},
    {"keypad 4", SDLK_KP_4, 0x4B}, {"keypad 6", SDLK_KP_6, 0x4D},
    {"keypad 7", SDLK_KP_7, 0x47}, {"keypad 1", SDLK_KP_1, 0x4F},
    {"keypad 9", SDLK_KP_9, 0x49}, {"keypad 3", SDLK_KP_3, 0x51},
    {"keypad 0", SDLK_KP_0, 0x52}, {"keypad .", SDLK_KP_PERIOD, 0x53},
};
// clang-format on

} // namespace

TEST(KeyTranslation, EveryExtendedKeyIsAZeroByteAndItsScanCode) {
    for (const ExtendedKey& key : ExtendedKeys)
        for (const Uint16 held : {KMOD_NONE, KMOD_LSHIFT, KMOD_NUM}) {
            // The modifiers must make no difference: Up is a zero byte and 0x48 with Shift or Num
            // Lock as well as without.
            const std::string value = keyValueOf(press(key.code, held));
            EXPECT_EQ(value, scanCodeValue(key.scanCode)) << key.name << ", modifiers " << held;
            EXPECT_EQ(windowKeyOf(press(key.code, held)), WindowKey::None) << key.name;
        }
}

TEST(KeyTranslation, KeysWithAControlCharacterGiveThatCharacter) {
    // Both Enter keys give the same value, and Ctrl held down changes none of these.
    const std::pair<SDL_Keycode, std::string> cases[] = {
        {SDLK_RETURN, "\r"}, {SDLK_KP_ENTER, "\r"}, {SDLK_BACKSPACE, "\b"},
        {SDLK_TAB, "\t"},    {SDLK_ESCAPE, "\x1b"},
    };
    for (const auto& [code, value] : cases)
        for (const Uint16 held : {KMOD_NONE, KMOD_NUM, KMOD_LCTRL})
            EXPECT_EQ(keyValueOf(press(code, held)), value) << SDL_GetKeyName(code);
}

TEST(KeyTranslation, TheKeypadFollowsNumLock) {
    for (const ExtendedKey& key : KeypadWithoutNumLock) {
        EXPECT_EQ(keyValueOf(press(key.code)), scanCodeValue(key.scanCode)) << key.name;
        // With Num Lock on, the digit or point comes as typed text, and only so.
        EXPECT_EQ(keyValueOf(press(key.code, KMOD_NUM)), "") << key.name;
    }
    std::deque<std::string> typed;
    // One text event may carry several characters; each becomes a key of its own, in order.
    appendTypedKeys("8.", SDL_Keymod(KMOD_NUM), typed);
    EXPECT_EQ(typed, (std::deque<std::string>{"8", "."}));
}

// Keypad 5, Shift and Caps Lock are held to the same empty result, although the keypad's other
// digits do give a value while Num Lock is off.
TEST(KeyTranslation, KeysWithACharacterComeOnlyAsTypedText) {
    // Their key press gives nothing, so that the character does not arrive twice.
    for (const SDL_Keycode code : {SDLK_a, SDLK_z, SDLK_1, SDLK_SPACE, SDLK_COMMA, SDLK_KP_PLUS,
                                   SDLK_KP_5, SDLK_LSHIFT, SDLK_CAPSLOCK})
        EXPECT_EQ(keyValueOf(press(code)), "") << SDL_GetKeyName(code);
}

TEST(KeyTranslation, TypedTextGivesPrintableAsciiAndDropsCtrlCombinations) {
    struct Case {
        const char* name;
        const char* utf8;
        Uint16 held;
        std::deque<std::string> keys;
    };
    // Blank (0x20) and tilde (0x7e) are the two ends of the accepted range, and 0x7f lies just
    // past it. The accented letter is two bytes in UTF-8; both are dropped and the x after them is
    // kept. Ctrl drops the text unless Alt is held too, since AltGr, which some layouts need for
    // characters such as @, can be reported as Ctrl with Alt.
    const Case cases[] = {
        {"letters keep their case", "aB", KMOD_LSHIFT, {"a", "B"}},
        {"blank and tilde", " ~", KMOD_NONE, {" ", "~"}},
        {"not ASCII", "\xc3\xa9x", KMOD_NONE, {"x"}},
        {"control characters", "\t\x7f", KMOD_NONE, {}},
        {"left Ctrl", "c", KMOD_LCTRL, {}},
        {"right Ctrl and Shift", "C", KMOD_RCTRL | KMOD_LSHIFT, {}},
        {"Ctrl with Alt, which may be AltGr", "@", KMOD_LCTRL | KMOD_RALT, {"@"}},
        {"Alt alone", "q", KMOD_LALT, {"q"}},
    };
    for (const Case& c : cases) {
        // A key already waiting shows that the function appends and leaves the queue's earlier
        // content alone, even where it adds nothing.
        std::deque<std::string> keys{"before"};
        appendTypedKeys(c.utf8, SDL_Keymod(c.held), keys);
        std::deque<std::string> expected = c.keys;
        expected.push_front("before");
        EXPECT_EQ(keys, expected) << c.name;
    }
}

TEST(KeyTranslation, FullscreenAndScreenshotKeysBelongToTheWindow) {
    struct Case {
        const char* name;
        SDL_KeyboardEvent press;
        WindowKey action;
    };
    // The last three rows mark the limits: Enter needs Alt to count as a window key, Ctrl does not
    // do, and Alt claims no other key such as Up.
    const Case cases[] = {
        {"F11", press(SDLK_F11), WindowKey::ToggleFullscreen},
        {"Shift+F11", press(SDLK_F11, KMOD_LSHIFT), WindowKey::ToggleFullscreen},
        {"left Alt+Enter", press(SDLK_RETURN, KMOD_LALT), WindowKey::ToggleFullscreen},
        {"right Alt+Enter", press(SDLK_RETURN, KMOD_RALT), WindowKey::ToggleFullscreen},
        {"Alt+keypad Enter", press(SDLK_KP_ENTER, KMOD_LALT), WindowKey::ToggleFullscreen},
        {"F12", press(SDLK_F12), WindowKey::Screenshot},
        {"Enter", press(SDLK_RETURN), WindowKey::None},
        {"Ctrl+Enter", press(SDLK_RETURN, KMOD_LCTRL), WindowKey::None},
        {"Alt+Up", press(SDLK_UP, KMOD_LALT), WindowKey::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(windowKeyOf(c.press), c.action) << c.name;
}

namespace {

// The window of SDL's "dummy" driver, in a directory of its own for the screenshots.
struct WindowKeys : ::testing::Test {
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 1); }
    // Read when the members are set up, before the constructor's body changes the directory.
    std::filesystem::path before = std::filesystem::current_path();
    // The random number keeps test runs at the same time out of each other's directory.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("tamborel-keys-" + std::to_string(std::random_device{}()));
    // The directory has to exist before it can be entered. The change applies to the whole
    // process, so the destructor must undo it.
    WindowKeys() {
        std::filesystem::create_directories(dir);
        std::filesystem::current_path(dir);
    }
    ~WindowKeys() override {
        // Leaves the directory before removing it, as some systems refuse to delete the current
        // one. The error code keeps a failed removal from throwing out of the destructor.
        std::filesystem::current_path(before);
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

void pushPress(SDL_Keycode code, Uint16 held = KMOD_NONE) {
    SDL_Event event{};
    // SDL_Event is a union whose members all begin with the type, so this assignment also sets
    // `event.type` to SDL_KEYDOWN.
    event.key = press(code, held);
    SDL_PushEvent(&event);
}

void pushTyped(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // The event holds the text in a small fixed array; longer text is cut off and still ends in a
    // zero.
    std::snprintf(event.text.text, sizeof event.text.text, "%s", text);
    SDL_PushEvent(&event);
}

} // namespace

TEST_F(WindowKeys, NeverReachTheGame) {
    SdlHost host;
    Screen screen;
    std::deque<std::string> keys;
    // Runs before anything is queued, so all the events below are met by the second frame.
    host.frame(screen, keys, 0.0);
    pushPress(SDLK_F11);
    pushPress(SDLK_RETURN, KMOD_LALT);
    pushPress(SDLK_F12);
    pushPress(SDLK_UP);
    pushPress(SDLK_m); // its character comes as the text below
    pushTyped("m");
    pushPress(SDLK_RETURN);
    host.frame(screen, keys, 0.0);
    // The length 2 is given because the text starts with a zero byte; H is 0x48, the scan code of
    // Up. The three window keys leave no trace, and the rest keep their order even though "m"
    // comes from a text event between two presses.
    EXPECT_EQ(keys, (std::deque<std::string>{std::string("\0H", 2), "m", "\r"}));
    // The fixture's directory starts out empty and is the current one, so a file found here was
    // written during this test.
    EXPECT_TRUE(std::filesystem::exists(dir / "tamborel-0001.png")) << "F12 took no screenshot";
}
