#pragma once
// The game's text: lines that end in CR LF, read line by line or item by item. Only bytes, never
// a file: the files' update and reading hand these over.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Reads a text from its start; the text ends where the file's end mark stood.
struct TextReader {
    std::string_view Text; // the bytes up to the end mark
    std::size_t Position = 0;
};

// The next item by the item rule, or nothing when the text has ended.
std::optional<std::string> readItem(TextReader& reader);
// The rest of the line without its end, or nothing when the text has ended.
std::optional<std::string> readLine(TextReader& reader);
bool atEnd(const TextReader& reader);

// Lines written one after another, each ending in CR LF.
struct TextWriter {
    std::string Text;
    bool Failed = false; // a line could not be held: nothing is to be written
};

void writeLine(TextWriter& writer, std::string_view line);
// Room for about this many bytes, so that a large text is not copied as it grows.
void reserveText(TextWriter& writer, std::size_t bytes);

// The item rule: leading blanks and tabs skipped; an item that begins with a double quote runs
// to the next double quote; any other runs to the next comma or the end and loses its trailing
// spaces. `rest` receives what follows the item and its closing quote.
std::string firstItem(std::string_view line, std::string_view* rest = nullptr);
// The decimal value of the leading digits; 0 when the text begins with no digit.
double parseNumber(std::string_view text);
