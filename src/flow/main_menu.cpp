/*
 * Keeps returning to the menu page until choice 3 clears the screen and returns; 1 and 2 run their
 * page first, and any other answer just shows the menu again.
 */
#include "flow/main_menu.hpp"

#include <string>

#include "pages/custom_input_area.hpp"
#include "pages/instructions.hpp"
#include "pages/menu.hpp"
#include "rules/game.hpp"

void runMainMenu(Game& game) {
    for (;;) {
        const std::string choice = runMenuPage(game);
        if (choice == "1") {
            showInstructions(game);
        } else if (choice == "2") {
            runCustomInputArea(game);
        } else if (choice == "3") {
            clearScreen(game.TheScreen);
            return;
        }
    }
}
