// The address typed in the window by a player without a terminal: edits, what Enter joins, and
// what the band and the title say.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "around/network/join_entry.hpp"
#include "platform/input/keys.hpp"

using namespace net;
using namespace std::string_literals;

namespace {

const std::string Left = std::string(keys::Left);
const std::string Right = std::string(keys::Right);
// The s suffix keeps the leading zero byte: as a plain literal this key would end at that zero and
// become an empty string. The same holds for the keys below and for "\0;"s in the cases.
const std::string Home = "\0G"s;
const std::string End = "\0O"s;
const std::string Delete = "\0S"s;
const std::string Back = std::string(keys::Backspace);
const std::string Enter = std::string(keys::Enter);
const std::string Escape = std::string(keys::Escape);

// Splits the text into one string for each character, since typeInEntry takes one key at a time.
// The whole text handed over as a single string would not be typed: the case "other keys do
// nothing" gives "ab" as one key and expects no change.
std::vector<std::string> typed(const std::string& text) {
    std::vector<std::string> keys;
    for (const char c : text)
        keys.emplace_back(1, c);
    return keys;
}

// Takes the first list by value and appends to that copy, so the keys of a case can be chained
// from left to right: typed("ac") + std::vector{Left} + typed("b") gives a, c, Left, b.
std::vector<std::string> operator+(std::vector<std::string> first,
                                   const std::vector<std::string>& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

// The keys in turn; the step the last one gave.
EntryStep typeAll(JoinEntry& entry, const std::vector<std::string>& keys) {
    // An empty list of keys leaves this starting value as the result, which the case "nothing
    // typed" relies on.
    EntryStep step = EntryStep::Typing;
    for (const std::string& key : keys)
        step = typeInEntry(entry, key);
    return step;
}

// Each case types its keys into an entry and checks three things: the step the last key gave, the
// text, and the cursor. The text is checked after Enter and Escape too, since neither may clear or
// trim what was typed.
TEST(JoinEntry, EditsTheTextAtItsCursor) {
    struct Case {
        const char* What;
        std::vector<std::string> Keys;
        const char* Text;
        // Counted in characters from the start of the text: 0 stands before the first one, and the
        // length of the text stands after the last.
        std::size_t Cursor;
        EntryStep Step;
    };
    // For "inserted in the middle", "ac" leaves the cursor at 2, Left takes it to 1, and b goes in
    // there, so the text is "abc" and the cursor 2. Moves past either end and deletions with
    // nothing to delete change nothing. Enter gives Join only when there is more than spaces to
    // join; otherwise typing goes on.
    const Case cases[] = {
        {"nothing typed", {}, "", 0, EntryStep::Typing},
        {"typed", typed("1.2.3.4:7420/AB"), "1.2.3.4:7420/AB", 15, EntryStep::Typing},
        {"backspace at the end", typed("abc") + std::vector{Back}, "ab", 2, EntryStep::Typing},
        {"backspace on nothing", {Back, Back}, "", 0, EntryStep::Typing},
        {"backspace at the start", typed("ab") + std::vector{Home, Back}, "ab", 0,
         EntryStep::Typing},
        {"inserted in the middle", typed("ac") + std::vector{Left} + typed("b"), "abc", 2,
         EntryStep::Typing},
        {"left past the start", typed("a") + std::vector{Left, Left, Left}, "a", 0,
         EntryStep::Typing},
        {"right past the end", typed("a") + std::vector{Right, Right}, "a", 1, EntryStep::Typing},
        {"home then end", typed("abc") + std::vector{Home, End}, "abc", 3, EntryStep::Typing},
        {"delete under the cursor", typed("abc") + std::vector{Home, Delete}, "bc", 0,
         EntryStep::Typing},
        {"delete at the end", typed("abc") + std::vector{Delete}, "abc", 3, EntryStep::Typing},
        {"other keys do nothing",
         typed("a") +
             std::vector{std::string(keys::Tab), std::string(keys::Up), "\0;"s, "\x7f"s, "ab"s},
         "a", 1, EntryStep::Typing},
        {"enter with an address", typed("h:1/C") + std::vector{Enter}, "h:1/C", 5, EntryStep::Join},
        {"enter on nothing", {Enter}, "", 0, EntryStep::Typing},
        {"enter on spaces", typed("   ") + std::vector{Enter}, "   ", 3, EntryStep::Typing},
        {"escape gives up", typed("h:1") + std::vector{Escape}, "h:1", 3, EntryStep::GiveUp},
        {"escape on nothing", {Escape}, "", 0, EntryStep::GiveUp},
    };
    for (const Case& c : cases) {
        // A new entry for each case, so that no text or cursor is carried over from the one
        // before.
        JoinEntry entry;
        EXPECT_EQ(typeAll(entry, c.Keys), c.Step) << c.What;
        EXPECT_EQ(entry.Text, c.Text) << c.What;
        EXPECT_EQ(entry.Cursor, c.Cursor) << c.What;
    }
}

TEST(JoinEntry, HoldsNoMoreThanItsLongest) {
    JoinEntry entry;
    // Types twenty characters more than fit; those are dropped, and the cursor stays at the end of
    // what was kept.
    typeAll(entry, typed(std::string(LongestEntry + 20, 'x')));
    EXPECT_EQ(entry.Text.size(), LongestEntry);
    EXPECT_EQ(entry.Cursor, LongestEntry);
    // A cursor out of place, as a text set from outside may leave it, is brought back first.
    entry.Text = "ab";
    // The cursor still stands at LongestEntry from the typing above, while the text now has two
    // characters. It has to come back to 2 before c goes in, which then leaves it at 3.
    EXPECT_EQ(typeInEntry(entry, "c"), EntryStep::Typing);
    EXPECT_EQ(entry.Text, "abc");
    EXPECT_EQ(entry.Cursor, 3U);
}

// Only the spaces around the address are cut: " a b " becomes "a b", with the inner space kept. A
// text of nothing but spaces gives an empty address.
TEST(JoinEntry, EnterJoinsTheTextWithoutSpacesAround) {
    const struct {
        const char* Text;
        const char* Joined;
    } cases[] = {
        {"", ""},
        {"   ", ""},
        {"1.2.3.4:7420/ABC", "1.2.3.4:7420/ABC"},
        {"  ws://r:7421/join/ABC  ", "ws://r:7421/join/ABC"},
        {" a b ", "a b"},
    };
    for (const auto& c : cases) {
        JoinEntry entry;
        entry.Text = c.Text;
        EXPECT_EQ(enteredAddress(entry), c.Joined) << c.Text;
    }
}

// Takes one entry through three states in turn: being typed, joining, and failed. The band and the
// title are read again after each change, because both are worked out from the entry as it stands.
TEST(JoinEntry, TheBandAndTitleSayWhatToDoAndHowItWent) {
    JoinEntry entry;
    typeAll(entry, typed("h:1/CODE") + std::vector{Left});
    EntryLines shown = entryLines(entry);
    ASSERT_EQ(shown.Lines.size(), 3U);
    EXPECT_EQ(shown.Lines[0], "Type the address your friend gives, then Enter");
    EXPECT_EQ(shown.Lines[1], "> h:1/CODE");
    EXPECT_EQ(shown.Lines[2], "A keyboard is needed: Ctrl+V pastes, Escape gives up");
    // Lines are counted from 0, so this is the line with the prompt, Lines[1].
    EXPECT_EQ(shown.CursorLine, 1U);
    // The address has 8 characters and Left puts the cursor at 7; the two characters of the prompt
    // "> " before it make 9.
    EXPECT_EQ(shown.CursorColumn, 9U);
    EXPECT_TRUE(shown.CursorShown);
    EXPECT_EQ(entryTitle(entry), "Join a friend's game: type the address they give you");

    // The spaces around the address are put in on purpose: the band and the title must name the
    // address that is joined, not the raw text.
    entry.Text = " h:1/CODE ";
    entry.Joining = true;
    shown = entryLines(entry);
    ASSERT_EQ(shown.Lines.size(), 3U);
    EXPECT_EQ(shown.Lines[2], "Joining h:1/CODE...");
    EXPECT_FALSE(shown.CursorShown);
    EXPECT_EQ(entryTitle(entry), "Joining h:1/CODE...");

    entry.Joining = false;
    // The problem is shown once Joining is off again. It takes a line of its own, so the band
    // grows from three lines to four, and the cursor comes back because the address can be edited
    // again.
    entry.Problem = "cannot reach h:1/CODE: Connection refused";
    shown = entryLines(entry);
    ASSERT_EQ(shown.Lines.size(), 4U);
    EXPECT_EQ(shown.Lines[2], "Could not join: cannot reach h:1/CODE: Connection refused");
    EXPECT_EQ(shown.Lines[3], "Mend the address and press Enter to try again");
    EXPECT_TRUE(shown.CursorShown);
    EXPECT_EQ(entryTitle(entry), "Could not join: cannot reach h:1/CODE: Connection refused");
}

} // namespace
