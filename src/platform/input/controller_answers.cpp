/*
 * Turns controller inputs on a waiting page into key values appended to a queue. waitOn resets the
 * page state; after that answerInput sends an input to the line editor when a line is asked, and
 * otherwise to the pointer over the answers. While a line is edited, Typed mirrors what the queued
 * letters and backspaces leave of it, so typing and erasing change the two together.
 */
#include "platform/input/controller_answers.hpp"

#include "platform/input/keys.hpp"

namespace {

using enum PadInput;

constexpr int LetterCount = static_cast<int>(LineLetters.size());

bool isUp(PadInput input) {
    return input == Up || input == StickUp;
}

bool isDown(PadInput input) {
    return input == Down || input == StickDown;
}

void point(PadPage& page, int step) {
    const int count = static_cast<int>(page.Waiting.Answers.size());
    // Adding count before the remainder keeps a step back from the first answer in range: with
    // three answers, (0 - 1 + 3) % 3 is 2. An empty list would divide by zero, so answerInput
    // checks for one first.
    page.Chosen = (page.Chosen + step + count) % count;
    page.Changed = true;
}

void chooseAnswer(PadPage& page, PadInput input, std::deque<std::string>& keys) {
    if (input == Left || isUp(input))
        point(page, -1);
    else if (input == Right || isDown(input))
        point(page, 1);
    else if (input == South || input == Start)
        keys.push_back(page.Waiting.Answers[std::size_t(page.Chosen)].Key);
}

void typeLetter(PadPage& page, std::deque<std::string>& keys) {
    const char letter = LineLetters[std::size_t(page.Letter)];
    page.Typed += letter;
    page.Choosing = true;
    keys.emplace_back(1, letter);
}

void eraseLetter(PadPage& page, std::deque<std::string>& keys) {
    // Needs a letter to remove: the callers come here only while Choosing is set, and it is set
    // only when Typed holds something.
    page.Typed.pop_back();
    keys.emplace_back(keys::Backspace);
}

// The letter being chosen steps on (or back); the first step of a place shows the letter as it is.
void stepLetter(PadPage& page, int step, std::deque<std::string>& keys) {
    if (page.Choosing) {
        // A changed letter goes out as a backspace and its replacement: stepping up from "A"
        // queues Backspace, then "B".
        eraseLetter(page, keys);
        page.Letter = (page.Letter + step + LetterCount) % LetterCount;
    }
    typeLetter(page, keys);
}

// Back onto the last letter, to choose it anew; from a letter being chosen, it goes.
void goBack(PadPage& page, std::deque<std::string>& keys) {
    if (page.Choosing)
        eraseLetter(page, keys);
    // With "AB" typed and B being chosen, this erases B and goes on with A; with B already
    // settled, it reopens B and queues nothing.
    page.Choosing = !page.Typed.empty();
    if (page.Choosing)
        page.Letter = static_cast<int>(LineLetters.find(page.Typed.back()));
}

void endLine(PadPage& page, int place, std::deque<std::string>& keys) {
    // The default goes out one key per character ahead of Enter, and only when no typed letter is
    // left. The range check guards the two entries of Defaults.
    if (page.Typed.empty() && place >= 0 && place < 2)
        for (const char c : page.Waiting.Defaults[std::size_t(place)])
            keys.emplace_back(1, c);
    keys.emplace_back(keys::Enter);
    page.Typed.clear();
    page.Choosing = false;
}

void editLine(PadPage& page, int place, PadInput input, std::deque<std::string>& keys) {
    if (isUp(input))
        stepLetter(page, 1, keys);
    else if (isDown(input))
        stepLetter(page, -1, keys);
    else if (input == Right && page.Choosing)
        page.Choosing = false;
    else if (input == Right)
        typeLetter(page, keys);
    else if (input == Left)
        goBack(page, keys);
    else if (input == Start)
        endLine(page, place, keys);
}

} // namespace

void waitOn(PadPage& page, const PageAnswers& answers) {
    // Compared before Waiting is overwritten. Equality covers labels, line flag and defaults too,
    // so a change in any of them moves the pointer back.
    if (answers != page.Waiting)
        page.Chosen = 0;
    page.Waiting = answers;
    page.Typed.clear();
    page.Choosing = false;
    page.Letter = 0;
    page.Changed = true;
}

void answerInput(PadPage& page, int place, PadInput input, std::deque<std::string>& keys) {
    if (page.Waiting.Line)
        editLine(page, place, input, keys);
    else if (!page.Waiting.Answers.empty())
        chooseAnswer(page, input, keys);
}

bool repeatsOnPage(const PadPage& page, PadInput input) {
    return page.Waiting.Line && (isUp(input) || isDown(input));
}
