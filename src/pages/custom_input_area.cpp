/*
 * Runs the menu from which the player changes, saves or loads the key bindings, and shows the
 * outcome of a save or a load. runCustomInputArea loops until "x", handing each choice to a
 * function that returns to the menu when it is done. saveKeyboard and loadKeyboard work on
 * game.Bindings and wait on their own notice, so they need nothing from the menu.
 */
#include "pages/custom_input_area.hpp"

#include <span>
#include <string>

#include "pages/change_keyboard.hpp"
#include "pages/cycle_hue.hpp"
#include "pages/framed_key_wait.hpp"
#include "platform/page_steps.hpp"
#include "records/key_file.hpp"
#include "rules/game.hpp"

namespace {

// The pages of the custom input area, one text per row from row 1.
// clang-format off
constexpr const char* MenuPage[] = {
    "",
    "",
    "",
    "            CUSTOM INPUT AREA",
    "                  press",
    "           L to load keyboard",
    "           C to change keyboard",
    "           S to save keyboard",
    "           X to return to menu",
    "",
};

constexpr const char* SavedPage[] = {
    "",
    "",
    "",
    "          CUSTOM KEYBOARD SAVED",
    "",
    "",
    "",
    "         Press Enter to continue",
    "",
    "",
};

// The saved page when the file could not be put in place.
constexpr const char* NotSavedPage[] = {
    "",
    "",
    "",
    "         COULD NOT SAVE KEYBOARD",
    "",
    "",
    "",
    "         Press Enter to continue",
    "",
    "",
};

constexpr const char* LoadedPage[] = {
    "",
    "",
    "",
    "             CUSTOM KEYBOARD",
    "                  LOADED",
    "",
    "         Press Enter to continue",
    "",
    "",
};

constexpr const char* NoKeyboardPage[] = {
    "",
    "",
    "",
    "           NO CUSTOM KEYBOARD ",
    "                 EXISTS",
    "",
    "",
    "",
    "         Press Enter to continue",
    "",
};
// clang-format on

void showPage(Game& game, std::span<const char* const> page) {
    clearScreen(game.TheScreen);
    printLines(game, page);
}

// A page that says what happened and waits for a key.
void showNotice(Game& game, std::span<const char* const> page) {
    showPage(game, page);
    answerTo(game, answersOf({{"\r", "Continue"}}));
    framedKeyWait(game);
}

} // namespace

void runCustomInputArea(Game& game) {
    for (;;) {
        showPage(game, MenuPage);
        answerTo(game, answersOf({{"l", "Load"}, {"c", "Change"}, {"s", "Save"}, {"x", "Menu"}}));
        // Only these lower-case letters are matched; another key just draws the menu again.
        const std::string key = framedKeyWait(game);
        if (key == "x")
            return;
        if (key == "c")
            changeKeyboard(game);
        else if (key == "s")
            saveKeyboard(game);
        else if (key == "l")
            loadKeyboard(game);
    }
}

void saveKeyboard(Game& game) {
    const bool saved = writeKeyboardFile(game.File, game.Bindings);
    // Both pages must keep the same number of rows, now 10: the row count is part of the span's
    // type, and the two branches need one type.
    showNotice(game, saved ? std::span(SavedPage) : std::span(NotSavedPage));
}

void loadKeyboard(Game& game) {
    // Read into a separate value first, so a failed read leaves the current bindings and
    // CustomKeyboard as they were.
    std::optional<KeyBindings> read = readKeyboardFile(game.File);
    if (!read) {
        showNotice(game, NoKeyboardPage);
        return;
    }
    game.Bindings = std::move(*read);
    showNotice(game, LoadedPage);
    game.CustomKeyboard = 1;
}
