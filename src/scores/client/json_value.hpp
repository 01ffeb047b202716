#pragma once
// Enough JSON to read the scores server's answers: objects, arrays, strings, numbers, true,
// false and null. A string's \u00XX escapes below 256 come back as those bytes.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scores_client {

struct JsonValue {
    enum class Kind { Null, Boolean, Number, Text, List, Object } Type = Kind::Null;
    bool Truth = false;
    double Number = 0;
    std::string Text;
    std::vector<JsonValue> List;
    std::map<std::string, JsonValue> Members;

    // The member `name`, or a null value when there is none.
    const JsonValue& operator[](const std::string& name) const;
    long long whole() const { return static_cast<long long>(Number); }
};

// Nothing when the text is not one JSON value.
std::optional<JsonValue> readJson(std::string_view text);

} // namespace scores_client
