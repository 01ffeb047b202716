#pragma once
// The pages told apart by their texts, for the players of the whole-program tests: the monkey
// asks which page is coming up, a scripted player waits until the page it wants asks for a key.
#include <cstddef>
#include <functional>
#include <string_view>

struct Screen;

enum class Page {
    Other,
    Title,
    MainMenu,
    Instructions,
    KeyTest,
    CustomArea,
    Saved,
    NotSaved,
    Loaded,
    NoKeyboard,
    ChangeKeyboard,
    Difficulty,
    Speed,
    Play,
    Letter,
    NamePrompt,
    TopScores, // with "Play again?" under the table, or before it comes
};
constexpr std::size_t PageCount = static_cast<std::size_t>(Page::TopScores) + 1;
constexpr const char* PageNames[PageCount] = {
    "other", "title",     "main menu", "instructions", "key test",        "custom area",
    "saved", "not saved", "loaded",    "no keyboard",  "change keyboard", "difficulty",
    "speed", "play",      "letter",    "name prompt",  "top scores",
};

// True when the text stands at the place, from 1, glyph for glyph (any colour on black); row 0
// stands for any row.
bool showsText(const Screen& screen, int row, int column, std::string_view text);
// The page coming up, told by the first text it draws; Other for none.
Page pageShown(const Screen& screen);
// True when the page is drawn as far as what it asks of the player.
bool pageReady(const Screen& screen, Page page);
// pageReady as a test of the screen, for a scripted player's step.
std::function<bool(const Screen&)> ready(Page page);
// True in the game's graphics mode, false on a page of text.
bool graphics(const Screen& screen);
