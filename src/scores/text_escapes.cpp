/*
 * Rewrites raw bytes so that they can stand inside JSON, HTML or a URL without ending the text
 * around them. Each function walks the input byte by byte, keeps what its format allows and writes
 * the rest as an escape, mostly through hexOf. Empty input gives empty text.
 */
#include "scores/text_escapes.hpp"

#include <cstdio>

namespace scores {

namespace {

std::string hexOf(unsigned char byte, const char* format) {
    char text[16];
    std::snprintf(text, sizeof text, format, byte);
    return text;
}

bool printable(unsigned char byte) {
    return byte >= 0x20 && byte < 0x7f;
}

} // namespace

std::string jsonEscaped(std::string_view bytes) {
    std::string text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
            text += {'\\', c};
        else if (printable(byte) && c != '<' && c != '>' && c != '&')
            text += c;
        else
            text += hexOf(byte, "\\u%04x");
    }
    return text;
}

std::string htmlEscaped(std::string_view bytes) {
    std::string text;
    for (const char c : bytes) {
        // Where char is signed, byte 0xE9 would compare as negative and be taken for a control
        // character below.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '&')
            text += "&amp;";
        else if (c == '<')
            text += "&lt;";
        else if (c == '>')
            text += "&gt;";
        else if (c == '"')
            text += "&quot;";
        else if (c == '\'')
            text += "&#39;";
        else if (printable(byte))
            text += c;
        else if (byte < 0x20 || byte == 0x7f)
            text += "&#xfffd;"; // a control character has no picture
        else
            text += hexOf(byte, "&#x%x;");
    }
    return text;
}

std::string urlEscaped(std::string_view bytes) {
    std::string text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                                c == '~';
        // A slash becomes %2F, so a whole address fits in one query value.
        text += unreserved ? std::string(1, c) : hexOf(byte, "%%%02X");
    }
    return text;
}

} // namespace scores
