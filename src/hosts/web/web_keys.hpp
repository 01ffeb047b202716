#pragma once
#include <string>
#include <string_view>

// A key press as the browser reports it: the key's name or typed character, and the modifiers.
struct BrowserKey {
    std::string_view Key; // KeyboardEvent.key: "a", "A", " ", "Enter", "ArrowUp", "F11", ...
    bool Ctrl = false;
    bool Alt = false;
    bool Meta = false;
};

// What a key press asks of the page; these keys never reach the game.
enum class PageKey {
    None,             // a key for the game, or one the browser keeps
    ToggleFullscreen, // Alt+Enter, F11
    Screenshot,       // F12
};

struct KeyOutcome {
    PageKey Action = PageKey::None;
    std::string Value;          // the key value the game gets, empty for none
    bool TakenFromPage = false; // the browser's own use of the key is stopped
};

// The same key values as the window host: printable ASCII as typed, Enter "\r", Backspace "\b",
// Tab "\t", Escape "\x1b", the other keys without a character a zero byte and the PC scan code.
// Keys held with Ctrl or Meta are left to the browser's shortcuts (Ctrl+Alt typing a character
// is AltGr).
KeyOutcome translateKey(const BrowserKey& press);
