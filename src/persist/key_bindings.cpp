/*
 * Gives the keyboard functions empty bodies; framedKeyWait returns an empty string at once.
 */
#include "persist/key_bindings.hpp"
#include "play/game.hpp"

void setDefaultBindings(Game&) {}
void runCustomInputArea(Game&) {}
void loadKeyboard(Game&) {}
void saveKeyboard(Game&) {}
void changeKeyboard(Game&) {}
std::string framedKeyWait(Game&) { return {}; }
