/*
 * Reads JSON text into a JsonValue tree by recursive descent. readJson starts readValue on the
 * whole text; readValue looks at the next byte and hands strings, lists and objects to their own
 * readers, which call it back for the values they hold. They share one Reader, whose position only
 * moves forward, so a failure at any depth ends the whole reading and readJson returns nothing.
 */
#include "scores/client/json_value.hpp"

#include <charconv>
#include <cstdlib>

namespace scores_client {

namespace {

// Bounds the recursion, and so the stack that a nested text can use. The outermost value has depth
// 0, so 33 lists inside one another are read and a value inside the 33rd is refused.
constexpr int MostDepth = 32;

struct Reader {
    std::string_view Text;
    std::size_t At = 0;

    void skipBlanks() {
        while (At < Text.size() &&
               (Text[At] == ' ' || Text[At] == '\n' || Text[At] == '\r' || Text[At] == '\t'))
            ++At;
    }
    bool take(char c) {
        skipBlanks();
        if (At < Text.size() && Text[At] == c) {
            ++At;
            return true;
        }
        return false;
    }
    bool word(std::string_view w) {
        if (Text.substr(At, w.size()) != w)
            return false;
        At += w.size();
        return true;
    }
};

bool readString(Reader& reader, std::string& text) {
    if (!reader.take('"'))
        return false;
    while (reader.At < reader.Text.size()) {
        const char c = reader.Text[reader.At++];
        if (c == '"')
            return true;
        if (c != '\\') {
            text += c;
            continue;
        }
        if (reader.At >= reader.Text.size())
            return false;
        const char escaped = reader.Text[reader.At++];
        // Both strings go by the same index: n is at 5 in From, and To holds the newline at 5.
        static constexpr std::string_view From = "\"\\/bfnrt", To = "\"\\/\b\f\n\r\t";
        if (const std::size_t known = From.find(escaped); known != std::string_view::npos)
            text += To[known];
        else if (escaped == 'u' && reader.At + 4 <= reader.Text.size()) {
            unsigned code = 0;
            const char* start = reader.Text.data() + reader.At;
            if (std::from_chars(start, start + 4, code, 16).ptr != start + 4)
                return false;
            reader.At += 4;
            text += code < 256 ? std::string(1, static_cast<char>(code)) : std::string("?");
        } else
            return false;
    }
    return false;
}

bool readValue(Reader& reader, JsonValue& value, int depth);

bool readList(Reader& reader, JsonValue& value, int depth) {
    value.Type = JsonValue::Kind::List;
    if (reader.take(']'))
        return true;
    // readValue has already taken the opening bracket. A comma must be followed by another value,
    // so [1,] fails.
    do {
        value.List.emplace_back();
        if (!readValue(reader, value.List.back(), depth + 1))
            return false;
    } while (reader.take(','));
    return reader.take(']');
}

bool readObject(Reader& reader, JsonValue& value, int depth) {
    value.Type = JsonValue::Kind::Object;
    if (reader.take('}'))
        return true;
    do {
        std::string name;
        if (!readString(reader, name) || !reader.take(':') ||
            !readValue(reader, value.Members[name], depth + 1))
            return false;
    } while (reader.take(','));
    return reader.take('}');
}

bool readValue(Reader& reader, JsonValue& value, int depth) {
    reader.skipBlanks();
    if (depth > MostDepth || reader.At >= reader.Text.size())
        return false;
    const char c = reader.Text[reader.At];
    if (c == '"') {
        value.Type = JsonValue::Kind::Text;
        return readString(reader, value.Text);
    }
    if (reader.take('['))
        return readList(reader, value, depth);
    if (reader.take('{'))
        return readObject(reader, value, depth);
    if (reader.word("true") || reader.word("false")) {
        value.Type = JsonValue::Kind::Boolean;
        value.Truth = c == 't';
        return true;
    }
    if (reader.word("null"))
        return true;
    // strtod needs a terminating zero, which a string_view does not promise, hence the copy. A
    // number longer than 32 bytes leaves its tail unread, and the text is then refused.
    const std::string number(reader.Text.substr(reader.At, 32));
    char* end = nullptr;
    value.Number = std::strtod(number.c_str(), &end);
    if (end == number.c_str())
        return false;
    value.Type = JsonValue::Kind::Number;
    reader.At += static_cast<std::size_t>(end - number.c_str());
    return true;
}

} // namespace

const JsonValue& JsonValue::operator[](const std::string& name) const {
    // One null value shared by all failed lookups, so there is a reference to return and lookups
    // can be chained through missing members.
    static const JsonValue None;
    const auto found = Members.find(name);
    return found == Members.end() ? None : found->second;
}

std::optional<JsonValue> readJson(std::string_view text) {
    Reader reader{text};
    JsonValue value;
    if (!readValue(reader, value, 0))
        return std::nullopt;
    // Blanks may follow the value; anything else, as in {} {}, refuses the text.
    reader.skipBlanks();
    if (reader.At != text.size())
        return std::nullopt;
    return value;
}

} // namespace scores_client
