#pragma once
// The keyboard file's bytes: fourteen lines read or written; no drawing, no keys.
#include <optional>
#include <string>
#include <string_view>

#include "rules/bindings.hpp"

struct TextFiles;

inline constexpr const char* KeyboardFileName = "TAMBOREL.CFG";

// The line that holds a binding in the keyboard file, so that the item rule reads it back
// exactly: the binding itself where that reads back, otherwise (it begins with a blank or a
// double quote, ends with a space or holds a comma) the binding inside double quotes. Nothing when
// no line can hold it: it would need the quotes and holds a double quote, or it holds a line end or
// 0x1A.
std::optional<std::string> fileLineOf(std::string_view binding);
// True when some line of the keyboard file holds the binding.
bool fileKeepsBinding(std::string_view binding);
// The fourteen bindings of the file's text, or nothing when it ends before the fourteenth item.
std::optional<KeyBindings> bindingsOfText(std::string_view text);
// The file's text for the fourteen bindings, or nothing when a binding cannot be held.
std::optional<std::string> keyboardText(const KeyBindings& bindings);

// The fourteen bindings of the keyboard file, or nothing when it is missing, unreadable or
// ends before the fourteenth item. Only as much of the file is read as the fourteen items need.
std::optional<KeyBindings> readKeyboardFile(const TextFiles& files);
// Writes the fourteen bindings; false when the file could not be put in place or a binding
// cannot be held.
bool writeKeyboardFile(const TextFiles& files, const KeyBindings& bindings);
