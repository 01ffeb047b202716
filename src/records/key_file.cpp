#include "records/key_file.hpp"

#include <vector>

#include "platform/files/text_file.hpp"
#include "platform/files/text_lines.hpp"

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

std::optional<KeyBindings> bindingsOfText(std::string_view text) {
    TextReader reader{text};
    // All fourteen are read before any is used, so a short file changes nothing.
    KeyBindings read;
    for (const auto binding : BindingOrder) {
        std::optional<std::string> item = readItem(reader);
        if (!item)
            return std::nullopt;
        read.*binding = std::move(*item);
    }
    return read;
}

std::optional<std::string> keyboardText(const KeyBindings& bindings) {
    TextWriter text;
    for (const auto binding : BindingOrder) {
        const std::optional<std::string> line = fileLineOf(bindings.*binding);
        if (!line)
            return std::nullopt;
        writeLine(text, *line);
    }
    if (text.Failed)
        return std::nullopt;
    return std::move(text.Text);
}

std::optional<KeyBindings> readKeyboardFile(const TextFiles& files) {
    const FileBytes file = readTextFile(files, KeyboardFileName, BindingOrder.size());
    if (file.Outcome != ReadOutcome::Read)
        return std::nullopt;
    return bindingsOfText(file.Content);
}

bool writeKeyboardFile(const TextFiles& files, const KeyBindings& bindings) {
    std::optional<std::string> text = keyboardText(bindings);
    if (!text)
        return false;
    const auto theseFourteenKeys = [&text](FileBytes&) { return std::move(text); };
    // The old file is not read: whatever it holds, the keys replace it.
    return updateTextFile(files, KeyboardFileName, theseFourteenKeys, 0).Outcome ==
           UpdateOutcome::Saved;
}
