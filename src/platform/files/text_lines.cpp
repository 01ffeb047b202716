/*
 * Cuts a text in memory into lines or comma-separated items, and builds one up line by line. Both
 * readers find the end of the current line, take their piece from before it, then move Position,
 * the only thing that changes between calls, so line and item reads can be mixed. Writing stops at
 * its first failure and later lines are dropped, so Failed has to be checked before the text is
 * used.
 */
#include "platform/files/text_lines.hpp"

#include <new>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Length of the line starting at `from`, not counting its end.
std::size_t lineEnd(std::string_view text, std::size_t from) {
    const std::size_t end = text.find_first_of("\r\n", from);
    return end == std::string_view::npos ? text.size() : end;
}

// Steps over one line end (CR LF, or a lone CR or LF) at `at`.
std::size_t afterLineEnd(std::string_view text, std::size_t at) {
    // Two tests in this order, so that CR LF is one line end while LF CR is two.
    if (at < text.size() && text[at] == '\r')
        ++at;
    if (at < text.size() && text[at] == '\n')
        ++at;
    return at;
}

} // namespace

std::optional<std::string> readLine(TextReader& reader) {
    if (atEnd(reader))
        return std::nullopt;
    const std::size_t end = lineEnd(reader.Text, reader.Position);
    std::string line(reader.Text.substr(reader.Position, end - reader.Position));
    reader.Position = afterLineEnd(reader.Text, end);
    return line;
}

std::optional<std::string> readItem(TextReader& reader) {
    if (atEnd(reader))
        return std::nullopt;
    const std::string_view text = reader.Text;
    const std::size_t end = lineEnd(text, reader.Position);
    const std::string_view line = text.substr(reader.Position, end - reader.Position);
    std::string_view rest;
    std::string item = firstItem(line, &rest);
    // The item ends at a comma, which is passed over, or at the end of its line.
    const std::size_t comma = rest.find(',');
    // `rest` is a view into `text`, so the pointer difference is an offset there: for "a,b",c with
    // its quotes, `rest` starts at 5 with the comma, and Position becomes 6, at the c.
    if (comma != std::string_view::npos)
        reader.Position = static_cast<std::size_t>(rest.data() - text.data()) + comma + 1;
    else
        reader.Position = afterLineEnd(text, end);
    return item;
}

bool atEnd(const TextReader& reader) {
    return reader.Position >= reader.Text.size();
}

void writeLine(TextWriter& writer, std::string_view line) {
    if (writer.Failed)
        return;
    try {
        writer.Text.append(line);
        writer.Text.append("\r\n");
    } catch (const std::bad_alloc&) {
        writer.Failed = true;
        // The swap gives the memory back, which clear() need not do.
        std::string().swap(writer.Text);
    }
}

void reserveText(TextWriter& writer, std::size_t bytes) {
    try {
        writer.Text.reserve(bytes + 1); // and the end mark
    } catch (const std::bad_alloc&) {
        // Left to grow as lines come, or to fail then.
    }
}

std::string firstItem(std::string_view line, std::string_view* rest) {
    std::size_t at = 0;
    while (at < line.size() && isBlank(line[at]))
        ++at;
    std::string item;
    if (at < line.size() && line[at] == '"') {
        const std::size_t close = line.find('"', at + 1);
        // Without a closing quote the item takes the whole line and `rest` is empty.
        const std::size_t end = close == std::string_view::npos ? line.size() : close;
        item = std::string(line.substr(at + 1, end - at - 1));
        at = close == std::string_view::npos ? line.size() : close + 1;
    } else {
        const std::size_t comma = line.find(',', at);
        const std::size_t end = comma == std::string_view::npos ? line.size() : comma;
        item = std::string(line.substr(at, end - at));
        // Only spaces go: a trailing tab stays.
        while (!item.empty() && item.back() == ' ')
            item.pop_back();
        at = end;
    }
    if (rest)
        *rest = line.substr(at);
    return item;
}

double parseNumber(std::string_view text) {
    double value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            break;
        // "12a" gives 1, then 1 * 10 + 2 = 12, and stops at the a.
        value = value * 10 + (c - '0');
    }
    return value;
}
