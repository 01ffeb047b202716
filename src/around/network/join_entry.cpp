/*
 * Edits one line of text from key values and turns its state into what the window shows.
 * typeInEntry changes Text and Cursor; Joining and Problem are only read here, by entryLines and
 * entryTitle. Trimming is left to enteredAddress, so the test made on Enter and the address shown
 * while joining agree.
 */
#include "around/network/join_entry.hpp"

#include <algorithm>

#include "platform/input/keys.hpp"

namespace net {

namespace {

using namespace std::string_view_literals;

// The sv suffix counts the leading zero byte; a view built from a plain char pointer would stop at
// it.
constexpr std::string_view Home = "\0G"sv;
constexpr std::string_view End = "\0O"sv;
constexpr std::string_view Delete = "\0S"sv;
constexpr std::string_view Prompt = "> ";

// One byte from space to tilde, so a typed character takes one place in Text and the cursor can
// step by one.
bool printable(std::string_view key) {
    return key.size() == 1 && key[0] >= ' ' && key[0] <= '~';
}

void moveCursor(JoinEntry& entry, std::string_view key) {
    if (key == keys::Left && entry.Cursor > 0)
        --entry.Cursor;
    else if (key == keys::Right && entry.Cursor < entry.Text.size())
        ++entry.Cursor;
    else if (key == Home)
        entry.Cursor = 0;
    else if (key == End)
        entry.Cursor = entry.Text.size();
}

} // namespace

EntryStep typeInEntry(JoinEntry& entry, std::string_view key) {
    // Text can be changed from outside between keys; a cursor past its end would make insert
    // throw.
    entry.Cursor = std::min(entry.Cursor, entry.Text.size());
    if (key == keys::Escape)
        return EntryStep::GiveUp;
    // An entry of nothing but spaces counts as empty, so Enter then leaves the player typing.
    if (key == keys::Enter)
        return enteredAddress(entry).empty() ? EntryStep::Typing : EntryStep::Join;
    // With "ab" and the cursor at 1, typing x gives "axb" and cursor 2.
    if (printable(key) && entry.Text.size() < LongestEntry)
        entry.Text.insert(entry.Cursor++, key);
    else if (key == keys::Backspace && entry.Cursor > 0)
        entry.Text.erase(--entry.Cursor, 1);
    else if (key == Delete && entry.Cursor < entry.Text.size())
        entry.Text.erase(entry.Cursor, 1);
    else
        moveCursor(entry, key);
    return EntryStep::Typing;
}

std::string enteredAddress(const JoinEntry& entry) {
    const std::size_t first = entry.Text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    // For "  ab " first is 2 and the last character kept is at 3, so 3 + 1 - 2 = 2 characters
    // remain.
    return entry.Text.substr(first, entry.Text.find_last_not_of(' ') + 1 - first);
}

EntryLines entryLines(const JoinEntry& entry) {
    EntryLines shown;
    shown.Lines = {"Type the address your friend gives, then Enter",
                   std::string(Prompt) + entry.Text};
    // The prompt takes two columns, so cursor 3 is shown at column 5.
    shown.CursorColumn = Prompt.size() + std::min(entry.Cursor, entry.Text.size());
    shown.CursorShown = !entry.Joining;
    if (entry.Joining)
        shown.Lines.push_back("Joining " + enteredAddress(entry) + "...");
    else if (!entry.Problem.empty())
        shown.Lines.insert(shown.Lines.end(), {"Could not join: " + entry.Problem,
                                               "Mend the address and press Enter to try again"});
    else
        shown.Lines.push_back("A keyboard is needed: Ctrl+V pastes, Escape gives up");
    return shown;
}

std::string entryTitle(const JoinEntry& entry) {
    if (entry.Joining)
        return "Joining " + enteredAddress(entry) + "...";
    if (!entry.Problem.empty())
        return "Could not join: " + entry.Problem;
    return "Join a friend's game: type the address they give you";
}

} // namespace net
