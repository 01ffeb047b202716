#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/controller_mapping.hpp"
#include "platform/input/page_answers.hpp"

// What the page's touch controls (touch.js) are told, as lines of text, and what they type back.
// Key values travel as hexadecimal bytes, since some hold a zero byte.

// "played"; or "line", and for a line with a default a "keys<TAB>keep" line that types the
// default and Enter and a "keys<TAB>none" line that ends the line empty (Enter in an empty field
// gives the first); or "answers" followed by a "keys<TAB>label" line for each answer. Keys are
// a space-separated list of hexadecimal values: an answer of a page still being drawn types
// its key twice, so that one tap answers.
std::string touchAnswersText(const PageAnswers& answers);
// A "name<TAB>hex<TAB>repeats" line for each button of the two clusters, then quit and boss:
// the binding as it is now, empty where no key gives it; repeats is 1 for moves that repeat
// while held.
std::string touchBindingsText(const BindingTexts& bindings, const std::string* quit);
// The key values of a space-separated list of hexadecimal values; a malformed one is dropped.
std::vector<std::string> touchKeysFrom(std::string_view list);
