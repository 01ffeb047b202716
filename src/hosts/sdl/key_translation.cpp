/*
 * Turns SDL's key presses and typed text into the strings the game takes as keys, and picks out
 * the presses meant for the window. Keys without a character are found by key code in fixed
 * tables, while characters come separately from SDL's text input, where the keyboard layout and
 * Shift have already been applied.
 */
#include "hosts/sdl/key_translation.hpp"

#include <array>

#include "platform/input/keys.hpp"

namespace {

using namespace std::string_view_literals;

struct KeyValue {
    SDL_Keycode Code;       // the key pressed
    std::string_view Value; // what the game sees
};

// Several values are a zero byte followed by a character; the sv suffix keeps both bytes, where a
// plain literal would be read as ending at the zero.
constexpr std::array KeysWithoutCharacter{
    KeyValue{SDLK_RETURN, keys::Enter},
    KeyValue{SDLK_KP_ENTER, keys::Enter},
    KeyValue{SDLK_BACKSPACE, keys::Backspace},
    KeyValue{SDLK_TAB, keys::Tab},
    KeyValue{SDLK_ESCAPE, keys::Escape},
    KeyValue{SDLK_UP, keys::Up},
    KeyValue{SDLK_DOWN, keys::Down},
    KeyValue{SDLK_LEFT, keys::Left},
    KeyValue{SDLK_RIGHT, keys::Right},
    KeyValue{SDLK_HOME, "\0G"sv},
    KeyValue{SDLK_END, "\0O"sv},
    KeyValue{SDLK_PAGEUP, "\0I"sv},
    KeyValue{SDLK_PAGEDOWN, "\0Q"sv},
    KeyValue{SDLK_INSERT, "\0R"sv},
    KeyValue{SDLK_DELETE, "\0S"sv},
    KeyValue{SDLK_F1, "\0;"sv},
    KeyValue{SDLK_F2, "\0<"sv},
    KeyValue{SDLK_F3, "\0="sv},
    KeyValue{SDLK_F4, "\0>"sv},
    KeyValue{SDLK_F5, "\0?"sv},
    KeyValue{SDLK_F6, "\0@"sv},
    KeyValue{SDLK_F7, "\0A"sv},
    KeyValue{SDLK_F8, "\0B"sv},
    KeyValue{SDLK_F9, "\0C"sv},
    KeyValue{SDLK_F10, "\0D"sv},
};

// The keypad with Num Lock off: the keys printed under its digits.
constexpr std::array KeypadWithoutNumLock{
    KeyValue{SDLK_KP_8, keys::Up},   KeyValue{SDLK_KP_2, keys::Down},
    KeyValue{SDLK_KP_4, keys::Left}, KeyValue{SDLK_KP_6, keys::Right},
    KeyValue{SDLK_KP_7, "\0G"sv},    KeyValue{SDLK_KP_1, "\0O"sv},
    KeyValue{SDLK_KP_9, "\0I"sv},    KeyValue{SDLK_KP_3, "\0Q"sv},
    KeyValue{SDLK_KP_0, "\0R"sv},    KeyValue{SDLK_KP_PERIOD, "\0S"sv},
};

// An empty result means the code is not in the table, so no entry may have an empty value.
template <std::size_t N>
std::string lookUp(const std::array<KeyValue, N>& table, SDL_Keycode code) {
    for (const KeyValue& key : table)
        if (key.Code == code)
            return std::string(key.Value);
    return {};
}

bool isEnter(SDL_Keycode code) {
    return code == SDLK_RETURN || code == SDLK_KP_ENTER;
}

} // namespace

WindowKey windowKeyOf(const SDL_KeyboardEvent& press) {
    const SDL_Keycode code = press.keysym.sym;
    // Alt+Enter has to be caught here, as keyValueOf ignores Alt and would give the game a plain
    // Enter.
    if (code == SDLK_F11 || (isEnter(code) && (press.keysym.mod & KMOD_ALT)))
        return WindowKey::ToggleFullscreen;
    if (code == SDLK_F12)
        return WindowKey::Screenshot;
    return WindowKey::None;
}

std::string keyValueOf(const SDL_KeyboardEvent& press) {
    std::string value = lookUp(KeysWithoutCharacter, press.keysym.sym);
    // With Num Lock on, the keypad's digits come as typed text; looking them up here as well would
    // add an arrow or the like to each digit.
    if (value.empty() && !(press.keysym.mod & KMOD_NUM))
        value = lookUp(KeypadWithoutNumLock, press.keysym.sym);
    return value;
}

void appendTypedKeys(std::string_view utf8, SDL_Keymod held, std::deque<std::string>& keys) {
    if ((held & KMOD_CTRL) && !(held & KMOD_ALT)) // Ctrl+Alt may be AltGr on some systems
        return;
    // Goes byte by byte: in UTF-8 each byte of a non-ASCII character has its top bit set, so none
    // falls between space and tilde. Typing "aé" appends just "a".
    for (const char c : utf8)
        if (c >= ' ' && c <= '~')
            keys.emplace_back(1, c);
}
