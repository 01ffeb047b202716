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
    bool operator==(const PageAnswers&) const = default;

    bool played() const { return Answers.empty() && !Line; }
};

inline PageAnswers answersOf(std::initializer_list<PageAnswer> answers) {
    PageAnswers page;
    page.Answers = answers;
    return page;
}

inline PageAnswers lineAnswer(std::string redDefault = {}, std::string purpleDefault = {}) {
    PageAnswers page;
    page.Line = true;
    page.Defaults = {std::move(redDefault), std::move(purpleDefault)};
    return page;
}
