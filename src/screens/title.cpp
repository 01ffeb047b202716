#include "screens/title.hpp"
#include "play/game.hpp"

void showTitle(Game&) {}
void runMainMenu(Game&) {}
