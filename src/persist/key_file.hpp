#pragma once
// The keyboard file's bytes: fourteen lines read or written; no drawing, no keys.
#include <optional>
#include <string_view>

#include "persist/key_bindings.hpp"

struct TextFile;

// True when a binding written as a line of the keyboard file reads back unchanged: it neither
// begins nor ends with a blank, does not begin with a double quote and holds no comma.
bool fileKeepsBinding(std::string_view binding);
// The fourteen bindings of the keyboard file, or nothing when it is missing, unreadable or
// ends before the fourteenth line.
std::optional<KeyBindings> readKeyboardFile(TextFile& file);
// Writes the fourteen bindings; false when the file could not be put in place.
bool writeKeyboardFile(TextFile& file, const KeyBindings& bindings);
