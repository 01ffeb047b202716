#pragma once
#include <array>
#include <initializer_list>
#include <string>
#include <vector>

// What the page waiting now answers to, for hosts that offer it by other means than keys: its
// answers, each a key value with a word or two saying what it does, or a line of text. A page
// with neither is played: the controllers steer the pieces.
struct PageAnswer {
    std::string Key;   // the key value the page takes
    std::string Label; // what it does there, UTF-8
    bool operator==(const PageAnswer&) const = default;
};

struct PageAnswers {
    std::vector<PageAnswer> Answers; // the likeliest first
    bool Line = false;               // a line of text is asked
    // The line Enter alone gives, for the controller in each place (0 red, 1 purple); empty for
    // none.
    std::array<std::string, 2> Defaults{};
    // The page is still being drawn: an answer's key first cuts the drawing short, and only a
    // second gives the answer. A host that gives an answer by one tap types its key twice.
    bool Drawing = false;
    // Played, one key of play asked at a time: hosts say which control gives which key.
    bool AsksPlayKeys = false;
    bool operator==(const PageAnswers&) const = default;

    bool played() const { return Answers.empty() && !Line; }
};

// How often a host that answers by one tap or key types `key`: twice for an answer of a page
// still being drawn, once otherwise.
inline int timesToType(const PageAnswers& page, const std::string& key) {
    if (!page.Drawing)
        return 1;
    for (const PageAnswer& answer : page.Answers)
        if (answer.Key == key)
            return 2;
    return 1;
}

inline PageAnswers answersOf(std::initializer_list<PageAnswer> answers) {
    PageAnswers page;
    page.Answers = answers;
    return page;
}

// The page answers to these, once drawn; until then their key first cuts the drawing short.
inline PageAnswers whileDrawing(PageAnswers page) {
    page.Drawing = true;
    return page;
}

// The key test: the keys of play, one asked at a time.
inline PageAnswers playKeysAsked() {
    PageAnswers page;
    page.AsksPlayKeys = true;
    return page;
}

inline PageAnswers lineAnswer(std::string redDefault = {}, std::string purpleDefault = {}) {
    PageAnswers page;
    page.Line = true;
    page.Defaults = {std::move(redDefault), std::move(purpleDefault)};
    return page;
}
