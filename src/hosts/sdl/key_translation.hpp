#pragma once
#include <SDL.h>

#include <deque>
#include <string>
#include <string_view>

// What a key press asks of the window; these keys never reach the game.
enum class WindowKey {
    None,             // a key for the game
    ToggleFullscreen, // Alt+Enter, F11
    Screenshot,       // F12
};

WindowKey windowKeyOf(const SDL_KeyboardEvent& press);
// The key value of a key without a printable character ("\r", "\0H", ...); empty for any other.
std::string keyValueOf(const SDL_KeyboardEvent& press);
// Appends every printable ASCII character of typed text as a key of its own. Other text, and text
// typed with Ctrl held, is dropped.
void appendTypedKeys(std::string_view utf8, SDL_Keymod held, std::deque<std::string>& keys);
