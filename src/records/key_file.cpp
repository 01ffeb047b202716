#include "records/key_file.hpp"

#include <vector>

#include "platform/files/text_file.hpp"

std::optional<std::string> fileLineOf(std::string_view binding) {
    if (binding.find_first_of(std::string_view("\r\n\x1a", 3)) != std::string_view::npos)
        return std::nullopt;
    // What the item rule would change: a leading blank or double quote, a trailing space, a comma.
    std::string_view rest;
    const bool needsQuotes = firstItem(binding, &rest) != binding || !rest.empty();
    if (!needsQuotes)
        return std::string(binding);
    if (binding.find('"') != std::string_view::npos)
        return std::nullopt;
    return '"' + std::string(binding) + '"';
}

bool fileKeepsBinding(std::string_view binding) {
    return fileLineOf(binding).has_value();
}

std::optional<KeyBindings> readKeyboardFile(TextFile& file) {
    if (openForReadingLines(file, KeyboardFileName, BindingOrder.size()) != OpenResult::Opened)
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

bool writeKeyboardFile(TextFile& file, const KeyBindings& bindings) {
    std::vector<std::string> lines;
    for (const auto binding : BindingOrder) {
        std::optional<std::string> line = fileLineOf(bindings.*binding);
        if (!line)
            return false;
        lines.push_back(std::move(*line));
    }
    openForWriting(file, KeyboardFileName);
    for (const std::string& line : lines)
        writeLine(file, line);
    return closeFile(file);
}
