#pragma once
#include <deque>
#include <string>
#include <string_view>

#include "platform/input/controller_mapping.hpp"
#include "platform/input/page_answers.hpp"

// What the controllers do on a page that waits for an answer or a line rather than for play:
// the d-pad points at one of the answers and South or Start gives it; on a line, up and down
// choose a letter, right goes on to the next, left back onto the last, Start ends the line.
// Nothing else types, so a button of play never reaches a page.
struct PadPage {
    PageAnswers Waiting;   // what the page answers to
    int Chosen = 0;        // the answer pointed at
    std::string Typed;     // the line's letters typed so far, the last perhaps still chosen
    bool Choosing = false; // whether the last typed letter is still being chosen
    int Letter = 0;        // the letter being chosen, in LineLetters
    bool Changed = true;   // the hints need showing anew
};

// The letters a line is written with, in the order up steps through them.
inline constexpr std::string_view LineLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 .-_!?&'";

// A page begins to wait: the pointer goes back to the first answer unless the answers are the
// ones of the page before (a page drawn again after an answer), and the line starts empty.
void waitOn(PadPage& page, const PageAnswers& answers);
// An input of the controller in `place` on the page: the keys it types.
void answerInput(PadPage& page, int place, PadInput input, std::deque<std::string>& keys);
// Whether a held input repeats on the page: only the letter's up and down, on a line.
bool repeatsOnPage(const PadPage& page, PadInput input);
