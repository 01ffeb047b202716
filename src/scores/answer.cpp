/*
 * Escapes the sentence before setting it between JSON quotes, so quotes inside cannot end the
 * string.
 */
#include "scores/answer.hpp"

#include "scores/text_escapes.hpp"

namespace scores {

Answer errorAnswer(unsigned status, std::string_view sentence, int retryAfter) {
    return {status, "application/json", "{\"error\": \"" + jsonEscaped(sentence) + "\"}\n",
            retryAfter};
}

} // namespace scores
