#pragma once
// Bindings for the controller tests that name what they stand for, so that a wrong one says which
// it is: each binding is one character, as a key gives, and `named` reads the keys typed back as
// the names of their bindings. Header-only, for the test programs that do not link the game.
#include <array>
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "rules/bindings.hpp"

namespace named_bindings {

struct Named {
    std::string_view Key;
    std::string_view Name;
};

// In the order of the bindings.
inline constexpr std::array<Named, 14> Names = {{
    {"B", "boss"},
    {"Q", "quit"},
    {"1", "red up"},
    {"2", "red down"},
    {"3", "red walk"},
    {"4", "red walk alt"},
    {"5", "red drop"},
    {"6", "red rotate"},
    {"7", "purple up"},
    {"8", "purple down"},
    {"9", "purple walk"},
    {"0", "purple walk alt"},
    {"P", "purple drop"},
    {"R", "purple rotate"},
}};

inline KeyBindings namedBindings() {
    KeyBindings bindings;
    for (std::size_t i = 0; i < Names.size(); ++i)
        bindings.*BindingOrder[i] = std::string(Names[i].Key);
    return bindings;
}

// Every key of a named binding by the binding's name; any other key as it is.
inline std::deque<std::string> named(std::deque<std::string> keys) {
    for (std::string& key : keys)
        for (const Named& binding : Names)
            if (key == binding.Key)
                key = binding.Name;
    return keys;
}

} // namespace named_bindings
