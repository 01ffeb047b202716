#pragma once
// The address of a friend's game typed in the window, for a player without a terminal: the text
// typed so far and its cursor, edited by key values, and what the band and the title say.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace net {

inline constexpr std::size_t LongestEntry = 200; // characters; an address is far shorter

struct JoinEntry {
    std::string Text;
    std::size_t Cursor = 0; // where the next character goes, from 0 to Text.size()
    std::string Problem;    // why the last try failed; empty before any
    bool Joining = false;   // a try under way
};

enum class EntryStep {
    Typing, // the entry goes on
    Join,   // Enter with an address typed: join it
    GiveUp, // Escape
};

// One key value (platform/input/keys.hpp): a printable character goes in at the cursor,
// Backspace and Delete take one out, Left, Right, Home and End move the cursor; other keys do
// nothing.
EntryStep typeInEntry(JoinEntry& entry, std::string_view key);
// What Enter joins: the text without the spaces at either end.
std::string enteredAddress(const JoinEntry& entry);

// The band's lines; the typed text is the second, the cursor in it at `CursorColumn`.
struct EntryLines {
    std::vector<std::string> Lines;
    std::size_t CursorLine = 1;
    std::size_t CursorColumn = 0;
    bool CursorShown = true;
};

EntryLines entryLines(const JoinEntry& entry);
// Said in the window's title after the game's name.
std::string entryTitle(const JoinEntry& entry);

} // namespace net
