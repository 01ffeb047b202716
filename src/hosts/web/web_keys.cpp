#include "hosts/web/web_keys.hpp"

#include <array>

#include "platform/input/keys.hpp"

namespace {

using namespace std::string_view_literals;

struct NamedKey {
    std::string_view Name;  // KeyboardEvent.key
    std::string_view Value; // what the game sees
};

// The keypad with Num Lock off reports the names printed under its digits, so it needs no
// table of its own.
constexpr std::array KeysWithoutCharacter{
    NamedKey{"Enter", keys::Enter},    NamedKey{"Backspace", keys::Backspace},
    NamedKey{"Tab", keys::Tab},        NamedKey{"Escape", keys::Escape},
    NamedKey{"ArrowUp", keys::Up},     NamedKey{"ArrowDown", keys::Down},
    NamedKey{"ArrowLeft", keys::Left}, NamedKey{"ArrowRight", keys::Right},
    NamedKey{"Home", "\0G"sv},         NamedKey{"End", "\0O"sv},
    NamedKey{"PageUp", "\0I"sv},       NamedKey{"PageDown", "\0Q"sv},
    NamedKey{"Insert", "\0R"sv},       NamedKey{"Delete", "\0S"sv},
    NamedKey{"F1", "\0;"sv},           NamedKey{"F2", "\0<"sv},
    NamedKey{"F3", "\0="sv},           NamedKey{"F4", "\0>"sv},
    NamedKey{"F5", "\0?"sv},           NamedKey{"F6", "\0@"sv},
    NamedKey{"F7", "\0A"sv},           NamedKey{"F8", "\0B"sv},
    NamedKey{"F9", "\0C"sv},           NamedKey{"F10", "\0D"sv},
};

std::string valueOf(std::string_view name) {
    for (const NamedKey& key : KeysWithoutCharacter)
        if (key.Name == name)
            return std::string(key.Value);
    if (name.size() == 1 && name[0] >= ' ' && name[0] <= '~')
        return std::string(name);
    return {}; // a modifier, a dead key, a character outside ASCII
}

} // namespace

KeyOutcome translateKey(const BrowserKey& press) {
    // Ctrl with Alt may be AltGr typing a character, as on the desktop.
    const bool altGr = press.Ctrl && press.Alt && press.Key.size() == 1;
    if (press.Meta || (press.Ctrl && !altGr))
        return {};
    if (press.Key == "F11" || (press.Key == "Enter" && press.Alt))
        return {PageKey::ToggleFullscreen, {}, true};
    if (press.Key == "F12")
        return {PageKey::Screenshot, {}, true};
    std::string value = valueOf(press.Key);
    const bool taken = !value.empty();
    return {PageKey::None, std::move(value), taken};
}
