#pragma once
// Names are the bytes the game wrote; each byte outside printable ASCII is read as Latin-1.
#include <string>
#include <string_view>

namespace scores {

// Inside a JSON string's quotes.
std::string jsonEscaped(std::string_view bytes);
// HTML text or a quoted attribute: & < > " ' and every byte outside printable ASCII as a
// character reference.
std::string htmlEscaped(std::string_view bytes);
// A URL's query value: all but unreserved characters as %XX.
std::string urlEscaped(std::string_view bytes);

} // namespace scores
