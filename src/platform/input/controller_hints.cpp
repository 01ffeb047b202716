/*
 * Turns the controllers' state into the short texts shown beside the picture. hintsFor builds them
 * afresh from the places taken and the waiting page, and keeps nothing between calls; asciiOf is a
 * separate step for text that has to be plain ASCII.
 */
#include "platform/input/controller_hints.hpp"

#include <string_view>

namespace {

constexpr std::string_view MinusSign = "\u2212";

std::vector<std::string> lineHints(const PageAnswers& answers) {
    std::vector<std::string> items = {"Up/Down: letter", "Right: next", "Left: back",
                                      "Start: done"};
    if (!answers.Defaults[0].empty())
        items.back() += " (alone: " + answers.Defaults[0] + ")";
    return items;
}

// Which buttons give which keys of play (controller_mapping's tables), by SDL's names for the
// face buttons: A south, B east, X west, Y north.
std::vector<std::string> playHints(int controllers) {
    if (controllers == 1)
        return {"Red: D-pad, Left: turn, L: slide", "Purple: Y/A, X: walk, B: turn, R: slide"};
    return {"Up/Down", "Right/Left: walk", "A: turn", "B: slide"};
}

} // namespace

ControllerHints hintsFor(const ControllerKeys& pads) {
    ControllerHints hints;
    hints.Shown = controllersIn(pads.Places) > 0;
    const PageAnswers& waiting = pads.Page.Waiting;
    if (hints.Shown && waiting.played() && waiting.AsksPlayKeys)
        hints.Items = playHints(controllersIn(pads.Places));
    if (!hints.Shown || waiting.played())
        return hints;
    if (waiting.Line)
        hints.Items = lineHints(waiting);
    for (const PageAnswer& answer : waiting.Answers)
        hints.Items.push_back(answer.Label);
    // On a line the items begin with the four line hints, so an answer's index would mark the
    // wrong one; Chosen stays -1.
    if (!waiting.Line)
        hints.Chosen = pads.Page.Chosen;
    return hints;
}

std::string asciiOf(const std::string& utf8) {
    std::string text;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte < 0x80) {
            text += utf8[i++];
            continue;
        }
        std::size_t length = 1;
        // Continuation bytes look like 10xxxxxx; taken together with their lead byte, the three
        // bytes of U+2212 give one "-" rather than three "?".
        while (i + length < utf8.size() &&
               (static_cast<unsigned char>(utf8[i + length]) & 0xC0) == 0x80)
            ++length;
        text += std::string_view(utf8).substr(i, length) == MinusSign ? '-' : '?';
        i += length;
    }
    return text;
}
