/*
 * Reads and writes the key bindings as a text file. Both directions walk BindingOrder, so that
 * order is the file's layout: changing it would give the keys in existing files to other actions.
 */
#include "persist/key_file.hpp"

#include "display/text_file.hpp"

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

bool fileKeepsBinding(std::string_view binding) {
    // Leaves before front() and back(), which need at least one character.
    if (binding.empty())
        return true;
    return !isBlank(binding.front()) && !isBlank(binding.back()) && binding.front() != '"' &&
           binding.find(',') == std::string_view::npos;
}

std::optional<KeyBindings> readKeyboardFile(TextFile& file) {
    if (openForReading(file, KeyboardFileName) != OpenResult::Opened)
        return std::nullopt;
    // All fourteen are read before any is used, so a short file changes nothing.
    KeyBindings read;
    for (const auto binding : BindingOrder) {
        std::optional<std::string> item = readItem(file);
        if (!item) {
            closeFile(file);
            return std::nullopt;
        }
        read.*binding = std::move(*item);
    }
    closeFile(file);
    return read;
}

// Writes the bindings as they are; whether they will read back unchanged is for the caller to ask
// fileKeepsBinding beforehand.
bool writeKeyboardFile(TextFile& file, const KeyBindings& bindings) {
    openForWriting(file, KeyboardFileName);
    for (const auto binding : BindingOrder)
        writeLine(file, bindings.*binding);
    return closeFile(file);
}
