#include "support/page_marks.hpp"

#include "platform/screen/screen.hpp"
#include "support/screen_reading.hpp"

namespace {

struct TextAt {
    int Row, Column; // of the text's first character, from 1; row 0 for any row
    const char* Text;
};

// A page by a text it shows where nothing else does, and by what it draws last, once it waits
// for the player, where that comes later.
struct PageMark {
    Page Shown;
    ScreenMode Mode;
    TextAt First;
    TextAt Last = {0, 0, nullptr}; // none: the first text is all there is to wait for
};

// The top scores first, before any text the names in their table could spell.
// clang-format off
constexpr PageMark PageMarks[] = {
    {Page::TopScores,      ScreenMode::GraphicsMode, { 1, 16, "TOP SCORES"},
                                                     { 0, 12, "Play again?  <Y/n>"}},
    {Page::Title,          ScreenMode::GraphicsMode, {12, 15, "TAMBOREL"}},
    {Page::MainMenu,       ScreenMode::GraphicsMode, { 9, 12, "3 to play"}},
    {Page::Instructions,   ScreenMode::TextPageMode, { 1,  1, "OBJECT:"},
                                                     {27,  1, "Press Enter to proceed to the test."}},
    {Page::KeyTest,        ScreenMode::TextPageMode, { 1,  3, "red  purple"}},
    {Page::CustomArea,     ScreenMode::GraphicsMode, { 4, 13, "CUSTOM INPUT AREA"}},
    {Page::Saved,          ScreenMode::GraphicsMode, { 4, 11, "CUSTOM KEYBOARD SAVED"}},
    {Page::NotSaved,       ScreenMode::GraphicsMode, { 4, 10, "COULD NOT SAVE"}},
    {Page::Loaded,         ScreenMode::GraphicsMode, { 5, 19, "LOADED"}},
    {Page::NoKeyboard,     ScreenMode::GraphicsMode, { 5, 18, "EXISTS"}},
    {Page::ChangeKeyboard, ScreenMode::GraphicsMode, {12,  1, "Press E"}},
    {Page::Difficulty,     ScreenMode::GraphicsMode, { 1,  6, "Pieces that will confront you:"}},
    {Page::Speed,          ScreenMode::GraphicsMode, {11,  1, "n reduces speed      m increases speed"}},
    {Page::Play,           ScreenMode::GraphicsMode, {22,  1, "sp="}},
    {Page::Letter,         ScreenMode::TextPageMode, { 7,  6, "Dear Sir:"}},
    {Page::NamePrompt,     ScreenMode::GraphicsMode, { 1,  1, "Enter your name:?"}},
};
// clang-format on

bool showsTextAt(const Screen& screen, int row, int column, std::string_view text) {
    if (row > textRows(screen) || column - 1 + int(text.size()) > textColumns(screen))
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!showsGlyph(screen, row, column + int(i), text[i]))
            return false;
    return true;
}

bool shows(const Screen& screen, ScreenMode mode, const TextAt& text) {
    return screen.Mode == mode && showsText(screen, text.Row, text.Column, text.Text);
}

} // namespace

bool showsText(const Screen& screen, int row, int column, std::string_view text) {
    if (row != 0)
        return showsTextAt(screen, row, column, text);
    for (int any = 1; any <= textRows(screen); ++any)
        if (showsTextAt(screen, any, column, text))
            return true;
    return false;
}

Page pageShown(const Screen& screen) {
    for (const PageMark& mark : PageMarks)
        if (shows(screen, mark.Mode, mark.First))
            return mark.Shown;
    return Page::Other;
}

bool pageReady(const Screen& screen, Page page) {
    for (const PageMark& mark : PageMarks)
        if (mark.Shown == page)
            return shows(screen, mark.Mode, mark.Last.Text ? mark.Last : mark.First);
    return false;
}

std::function<bool(const Screen&)> ready(Page page) {
    return [page](const Screen& screen) { return pageReady(screen, page); };
}

bool graphics(const Screen& screen) {
    return screen.Mode == ScreenMode::GraphicsMode;
}
