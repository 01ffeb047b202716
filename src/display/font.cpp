/*
 * Answers each character with the same shared, value-initialised Glyph.
 */
#include "display/font.hpp"

const Glyph& glyphFor(char) {
    static const Glyph blank{};
    return blank;
}
