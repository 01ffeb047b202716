/*
 * Writes the key bindings as text for the page, each key value turned into a readable label.
 * keysLineText goes through the bindings in a fixed order, then boss and quit, and leaves out
 * those whose pointer is null; keyLabel supplies the label of each one written.
 */
#include "hosts/web/keys_line.hpp"

#include <array>
#include <utility>

#include "platform/input/controller_mapping.hpp"
#include "platform/input/keys.hpp"

std::string keyLabel(std::string_view value) {
    constexpr std::array<std::pair<std::string_view, std::string_view>, 9> Names = {{
        {" ", "space"},
        {keys::Enter, "Enter"},
        {keys::Backspace, "Backspace"},
        {keys::Tab, "Tab"},
        {keys::Escape, "Esc"},
        {keys::Up, "\u2191"},
        {keys::Down, "\u2193"},
        {keys::Left, "\u2190"},
        {keys::Right, "\u2192"},
    }};
    for (const auto& [key, name] : Names)
        if (value == key)
            return std::string(name);
    // A binding that is set but empty still gets its line, unlike a null one.
    if (value.empty())
        return "(none)";
    // A zero byte and a code, for keys the table above doesn't name: zero and ';' (59) give "key
    // 59". The cast keeps codes above 127 from coming out negative.
    if (value.size() == 2 && value[0] == '\0')
        return "key " + std::to_string(static_cast<unsigned char>(value[1]));
    return std::string(value);
}

std::string keysLineText(const BindingTexts& bindings, const std::string* quit) {
    const std::array<std::pair<const char*, const std::string*>, 10> Places = {{
        {"redRotate", bindings.RedRotate},
        {"redUp", bindings.RedUp},
        {"redDown", bindings.RedDown},
        {"redWalk", bindings.RedWalk},
        {"redDrop", bindings.RedDrop},
        {"purpleRotate", bindings.PurpleRotate},
        {"purpleUp", bindings.PurpleUp},
        {"purpleDown", bindings.PurpleDown},
        {"purpleWalk", bindings.PurpleWalk},
        {"purpleDrop", bindings.PurpleDrop},
    }};
    std::string text;
    for (const auto& [name, value] : Places)
        if (value != nullptr)
            text += std::string(name) + "=" + keyLabel(*value) + "\n";
    if (bindings.Boss != nullptr)
        text += "boss=" + keyLabel(*bindings.Boss) + "\n";
    if (quit != nullptr)
        text += "quit=" + keyLabel(*quit) + "\n";
    return text;
}
