#pragma once
#include <string_view>

// Key values: a printable character is itself; keys without one are a zero byte and the PC
// scan code.
namespace keys {
inline constexpr std::string_view Enter = "\r";
inline constexpr std::string_view Backspace = "\b";
inline constexpr std::string_view Tab = "\t";
inline constexpr std::string_view Escape = "\x1b";
inline constexpr std::string_view Up{"\0H", 2};
inline constexpr std::string_view Down{"\0P", 2};
inline constexpr std::string_view Left{"\0K", 2};
inline constexpr std::string_view Right{"\0M", 2};

// Whether some key gives this value: one printable character, a zero byte and a scan code, or
// Enter, Backspace, Tab or Escape.
constexpr bool isKeyValue(std::string_view value) {
    if (value.size() == 2)
        return value[0] == '\0';
    if (value.size() != 1)
        return false;
    return (value[0] >= ' ' && value[0] <= '~') || value == Enter || value == Backspace ||
           value == Tab || value == Escape;
}
} // namespace keys
