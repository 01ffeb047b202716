/*
 * Checks how the fourteen key bindings are asked for, saved to TAMBOREL.CFG, loaded back and
 * chosen from the menu of the custom input area. The bindings are strings taken in the fixed order
 * of BindingOrder, and the file holds them as bare lines in that order, so position alone tells
 * which binding a line belongs to. Keys are queued before an operation starts, including the one
 * that dismisses its closing page; a test that wants to look at a waiting prompt lets the host's
 * time run out and catches QuitRequested. CustomKeyboard is checked beside the bindings: changing
 * and loading set it to 1, saving leaves it alone.
 */
#include <gtest/gtest.h>

#include <span>
#include <unistd.h>

#include "pages/change_keyboard.hpp"
#include "pages/custom_input_area.hpp"
#include "pages/framed_key_wait.hpp"
#include "platform/files/text_file.hpp"
#include "platform/files/text_lines.hpp"
#include "platform/line_input.hpp"
#include "records/key_file.hpp"
#include "support/test_support.hpp"
#include "support/unprivileged.hpp"

namespace {

// In the order of BindingOrder: boss and quit, then six keys for the red piece and six for the
// purple one. A change of order here would have to match the file and the prompts.
const char* const Defaults[] = {"b", "q", "t", "v", "d", "f", "c",
                                "r", "i", "m", "j", "k", "n", "u"};

// Lines as the game writes them: each ended by CR LF, then one 0x1A.
std::string fileOf(std::initializer_list<std::string> lines) {
    std::string bytes;
    for (const auto& line : lines)
        bytes += line + "\r\n";
    return bytes + "\x1a";
}

// BindingOrder holds pointers to members, so this turns the struct into a list in file order,
// where element 0 is the boss key and element 13 the last line.
std::vector<std::string> bindingsOf(const KeyBindings& bindings) {
    std::vector<std::string> texts;
    for (const auto binding : BindingOrder)
        texts.push_back(bindings.*binding);
    return texts;
}

std::string trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// A row of a framed page, read inside the inner frame only (columns 10 to 32): the frames and
// the painted background around them read as no glyph.
std::string framed(const Screen& screen, int row) {
    // Nine blanks stand in for the columns left of the frame, so expected texts keep their true
    // screen column. The 23 columns read are just enough for "Press Enter to continue".
    return trimmed(std::string(9, ' ') + textOnRow(screen, row).substr(9, 23));
}

struct KeyBindingsTest : ::testing::Test {
    TestGame t;
    KeyBindingsTest() { t.host.StopAt = 600; } // a missing key ends the test, never hangs
    std::filesystem::path cfg() const { return t.dir / "TAMBOREL.CFG"; }
    std::string row(int r) { return trimmed(textOnRow(t.screen(), r)); }
    std::string framedRow(int r) { return framed(t.screen(), r); }
    // Lets the operation run until it waits for a key that never comes.
    void stopSoon() { t.host.StopAt = t.game.Time.Seconds + 0.5; }
};

// Every answer of changeKeyboard typed, each followed by Enter and a key to go on.
void typeAnswers(TestGame& t, const std::vector<std::string>& answers) {
    for (const auto& answer : answers) {
        t.pressText(answer + "\r");
        // After an answer the page shows the new binding and waits; this key moves on to the next
        // prompt and is not part of an answer.
        t.press({" "});
    }
    t.press({" "}); // leaves the summary page
}

// The answers typed to changeKeyboard (each as typed, then the binding it gives), the
// keyboard saved as `bytes` and loaded back over the defaults.
void savedAndLoaded(TestGame& t, std::span<const std::pair<std::string, std::string>> answers,
                    const std::string& bytes) {
    // Typed text and resulting binding can differ, as with quotes or outer blanks, so the two
    // sides are gathered separately.
    std::vector<std::string> typed, expected;
    for (const auto& [in, out] : answers) {
        typed.push_back(in);
        expected.push_back(out);
    }
    typeAnswers(t, typed);
    changeKeyboard(t.game);
    // A wrong binding here would make the file checks below meaningless, so the helper returns at
    // once.
    ASSERT_EQ(bindingsOf(t.game.Bindings), expected);
    // Answers the closing page of saveKeyboard, which would otherwise wait until the host stops.
    t.press({"\r"});
    saveKeyboard(t.game);
    EXPECT_EQ(readBytes(t.dir / "TAMBOREL.CFG"), bytes);
    // Puts other values in place, so that the bindings compared at the end must have come from the
    // file and not from the answers typed before.
    setDefaultBindings(t.game.Bindings);
    t.press({"\r"});
    loadKeyboard(t.game);
    EXPECT_EQ(bindingsOf(t.game.Bindings), expected);
}

} // namespace

TEST_F(KeyBindingsTest, DefaultsAreTheFourteenLetters) {
    // Starts from a binding that is not the default, so the call has something to undo.
    t.game.Bindings.quitKey = "x";
    setDefaultBindings(t.game.Bindings);
    EXPECT_EQ(bindingsOf(t.game.Bindings),
              std::vector<std::string>(std::begin(Defaults), std::end(Defaults)));
}

TEST_F(KeyBindingsTest, SavingTheDefaultsWritesTheir43Bytes) {
    // Nothing of this older file may remain: saving replaces the whole content.
    writeBytes(cfg(), fileOf({"an", "older", "and", "longer", "file"}));
    setDefaultBindings(t.game.Bindings);
    t.press({"\r"});
    saveKeyboard(t.game);
    const std::string expected = "b\r\nq\r\nt\r\nv\r\nd\r\nf\r\nc\r\nr\r\n"
                                 "i\r\nm\r\nj\r\nk\r\nn\r\nu\r\n\x1a";
    // Fourteen lines of one letter with CR LF take 14 * 3 = 42 bytes, and the end mark is the
    // 43rd.
    EXPECT_EQ(expected.size(), 43u);
    EXPECT_EQ(readBytes(cfg()), expected);
    EXPECT_EQ(framedRow(4), "          CUSTOM KEYBOARD SAVED");
    EXPECT_EQ(framedRow(8), "         Press Enter to continue");
    // Saving does not turn the custom keyboard on.
    EXPECT_EQ(t.game.CustomKeyboard, 0);
}

TEST_F(KeyBindingsTest, LoadingReadsTheFirstFourteenLinesOnly) {
    const std::string bytes = fileOf({"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "  x  ",
                                      "\"y\"", "", "Z", "extra", "lines"});
    writeBytes(cfg(), bytes);
    t.press({"\r"});
    loadKeyboard(t.game);
    EXPECT_EQ(bindingsOf(t.game.Bindings),
              (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "x", "y",
                                        "", "Z"}));
    EXPECT_EQ(t.game.CustomKeyboard, 1);
    EXPECT_EQ(readBytes(cfg()), bytes);
    EXPECT_EQ(framedRow(4), "             CUSTOM KEYBOARD");
    EXPECT_EQ(framedRow(5), "                  LOADED");
    EXPECT_EQ(framedRow(7), "         Press Enter to continue");
}

TEST_F(KeyBindingsTest, AFailedLoadChangesNoBinding) {
    // The function in a case puts the file, or whatever stands in its place, at the given path.
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
    };
    const Case cases[] = {
        {"missing", [](const auto&) {}},
        {"five lines",
         [](const auto& p) {
             writeBytes(p, fileOf({"1", "2", "3", "4", "5"}));
         }},
        {"thirteen lines",
         [](const auto& p) {
             // One line short of fourteen. The values read up to there must not reach the
             // bindings, so a load may assign only after all lines have been read.
             writeBytes(p,
                        fileOf({"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "a", "b", "c"}));
         }},
        {"empty", [](const auto& p) { writeBytes(p, "\x1a"); }},
        {"a directory", [](const auto& p) { std::filesystem::create_directory(p); }},
    };
    for (const auto& c : cases) {
        // Run with both values, as a failed load must neither set the flag nor clear it.
        for (const int custom : {0, 1}) {
            TestGame t;
            t.host.StopAt = 600;
            const auto path = t.dir / "TAMBOREL.CFG";
            c.make(path);
            // Only a regular file has bytes to compare; for the missing file and the directory
            // this stays empty and the check at the end is skipped.
            const std::string before =
                std::filesystem::is_regular_file(path) ? readBytes(path) : "";
            t.game.CustomKeyboard = custom;
            // "w" is neither a default nor in the files, so a load that resets the bindings or
            // stores part of a file is noticed.
            t.game.Bindings.bossKey = "w";
            t.press({"\r"});
            loadKeyboard(t.game);
            KeyBindings expected;
            expected.bossKey = "w";
            EXPECT_EQ(bindingsOf(t.game.Bindings), bindingsOf(expected)) << c.name;
            EXPECT_EQ(t.game.CustomKeyboard, custom) << c.name;
            EXPECT_EQ(framed(t.screen(), 4), "           NO CUSTOM KEYBOARD") << c.name;
            EXPECT_EQ(framed(t.screen(), 5), "                 EXISTS") << c.name;
            EXPECT_EQ(framed(t.screen(), 9), "         Press Enter to continue") << c.name;
            if (std::filesystem::is_regular_file(path)) {
                EXPECT_EQ(readBytes(path), before) << c.name;
            }
        }
    }
}

TEST_F(KeyBindingsTest, FramedKeyWaitPaintsOutsideAndRingButNotInside) {
    // One pass when a key already waits: the background takes CycleHue, the ring 255 minus it.
    const std::pair<int, int> steps[] = {{0, 1}, {5, 6}, {6, 8}, {247, 249}, {255, 0}};
    // The hue goes up by one a pass but leaves out 7 and 248. The frames have colour 7, so a
    // background of 7, or a ring of 255 - 248 = 7, would merge with them. After 255 it starts
    // again at 0.
    for (auto [before, after] : steps) {
        TestGame t;
        t.game.Pages.CycleHue = before;
        t.press({"Q"});
        EXPECT_EQ(framedKeyWait(t.game), "Q");
        EXPECT_EQ(t.game.Pages.CycleHue, after) << before;
        const Screen& s = t.screen();
        auto at = [&](int x, int y) { return pixel(s, x, y); };
        EXPECT_EQ(at(0, 0), before);
        EXPECT_EQ(at(319, 199), before);
        // The ring lies between the outer frame, whose corners are (67,15) and (260,79), and the
        // inner one with corners (70,18) and (257,76); these two points are its own outermost
        // corners.
        EXPECT_EQ(at(68, 16), 255 - before);
        EXPECT_EQ(at(259, 78), 255 - before);
        EXPECT_EQ(at(67, 15), 7);
        EXPECT_EQ(at(260, 79), 7);
        EXPECT_EQ(at(70, 18), 7);
        EXPECT_EQ(at(257, 76), 7);
        // Inside the inner frame the pixels keep colour 0, so text printed there is not painted
        // over.
        EXPECT_EQ(at(71, 19), 0);
        EXPECT_EQ(at(160, 50), 0);
    }
}

TEST_F(KeyBindingsTest, FramedKeyWaitAnimatesUntilAKeyComes) {
    // The key arrives only after one second. A single pass would leave the hue at 1, so a higher
    // value shows that the page is repainted while it waits.
    t.host.send(1.0, "z");
    EXPECT_EQ(framedKeyWait(t.game), "z");
    EXPECT_GT(t.game.Pages.CycleHue, 5);
    EXPECT_NE(t.game.Pages.CycleHue, 7);
}

TEST_F(KeyBindingsTest, TheMenuReactsToSmallLettersOnly) {
    // The capitals, Enter and q must do nothing; the final x leaves the menu. Had S been obeyed,
    // the file would exist.
    t.press({"L", "C", "S", "X", "\r", "q", "x"});
    runCustomInputArea(t.game);
    // The seven passes go 0, 1, 2, 3, 4, 5, 6 and then 8.
    EXPECT_EQ(t.game.Pages.CycleHue, 7 + 1); // one pass a key, 7 passed over
    EXPECT_FALSE(std::filesystem::exists(cfg()));
    EXPECT_EQ(bindingsOf(t.game.Bindings), bindingsOf(KeyBindings{}));
    EXPECT_EQ(framedRow(4), "            CUSTOM INPUT AREA");
    EXPECT_EQ(framedRow(5), "                  press");
    EXPECT_EQ(framedRow(6), "           L to load keyboard");
    EXPECT_EQ(framedRow(7), "           C to change keyboard");
    EXPECT_EQ(framedRow(8), "           S to save keyboard");
    EXPECT_EQ(framedRow(9), "           X to return to menu");
}

TEST_F(KeyBindingsTest, TheMenuSavesAndLoads) {
    // A value other than the default, so that the third line of the file shows that the current
    // bindings are written.
    t.game.Bindings.redUpKey = "T";
    // The Enter belongs to the page that reports the save; only then does the menu read its next
    // key.
    t.press({"s", "\r"});
    t.press({"l", "\r", "x"});
    runCustomInputArea(t.game);
    EXPECT_EQ(readBytes(cfg()),
              fileOf({"b", "q", "T", "v", "d", "f", "c", "r", "i", "m", "j", "k", "n", "u"}));
    // Set by the load, as saving alone leaves it at 0.
    EXPECT_EQ(t.game.CustomKeyboard, 1);
    EXPECT_EQ(framedRow(4), "            CUSTOM INPUT AREA");
}

TEST_F(KeyBindingsTest, ChangeAsksEveryPromptInTurn) {
    t.pressText("z\r");
    stopSoon();
    EXPECT_THROW(changeKeyboard(t.game), QuitRequested);
    // The first prompt fits on row 10. The later ones take rows 9 and 10, as the third one shows
    // below.
    EXPECT_EQ(row(9), "");
    EXPECT_EQ(row(10), "Enter key to activate boss screen:? z");
    EXPECT_EQ(row(11), "boss key = z");
    EXPECT_EQ(row(12), "Press ENTER to continue.");
    // An answer is stored as soon as it is given, while the flag is set only when the whole round
    // is finished: here the binding has changed and CustomKeyboard is still 0.
    EXPECT_EQ(t.game.Bindings.bossKey, "z");
    EXPECT_EQ(t.game.CustomKeyboard, 0);

    TestGame second;
    // The blanks are the keys that leave the pages after the answers. The text therefore gives two
    // answers, b and q, and stops at the prompt for the red piece.
    second.pressText("b\r q\r "); // the third prompt waits
    second.host.StopAt = 2;
    EXPECT_THROW(changeKeyboard(second.game), QuitRequested);
    EXPECT_EQ(trimmed(textOnRow(second.screen(), 9)), "Enter key to");
    EXPECT_EQ(textOnRow(second.screen(), 10).substr(0, 24), "move the red piece up:? ");
    // The confirmation of the previous answer is gone from this row when the next prompt appears.
    EXPECT_EQ(trimmed(textOnRow(second.screen(), 11)), "");
    EXPECT_EQ(trimmed(textOnRow(second.screen(), 12)), "Press Enter to continue");
    EXPECT_EQ(second.game.Bindings.quitKey, "q");
}

TEST_F(KeyBindingsTest, TheFirstFooterHasAFullStop) {
    stopSoon();
    EXPECT_THROW(changeKeyboard(t.game), QuitRequested);
    EXPECT_EQ(row(12), "Press Enter to continue.");
    // Read without trimming, so that the blank after the question mark is checked too.
    EXPECT_EQ(textOnRow(t.screen(), 10).substr(0, 36), "Enter key to activate boss screen:? ");
}

TEST_F(KeyBindingsTest, ChangeShowsTheSummaryWithItsLabels) {
    // The defaults themselves are typed, so the bindings end as they began and only the flag tells
    // that the keyboard was changed.
    typeAnswers(t, {"b", "q", "t", "v", "d", "f", "c", "r", "i", "m", "j", "k", "n", "u"});
    changeKeyboard(t.game);
    EXPECT_EQ(t.game.CustomKeyboard, 1); // even with every answer the default
    // Fourteen answers, a key after each and one for the summary use up the queue exactly; a
    // prompt too few would leave keys behind.
    EXPECT_TRUE(t.game.Keys.empty());
    const char* const summary[] = {
        "boss key = b",    "quit key = q",           "red up = t",      "red down = v",
        "red walk =d",     "alternate red walk = f", "red drop = c",    "red rotate = r",
        "purple up =i",    "purple down = m",        "purple walk = j", "alternate purple walk = k",
        "purple drop = n", "purple rotate = u"};
    // Rows count from 1 and the array from 0, so row r shows the binding with index r - 1.
    for (int r = 1; r <= 14; ++r)
        EXPECT_EQ(row(r), summary[r - 1]) << r;
    EXPECT_FALSE(std::filesystem::exists(cfg())); // only saving writes the file
}

TEST_F(KeyBindingsTest, AnswersInQuotesAreSavedInQuotesAndLoadBack) {
    // Typed inside double quotes, an answer may begin or end with a blank or hold a comma: the
    // space bar and the comma key can be bound, and the file holds them inside quotes.
    const std::pair<std::string, std::string> answers[] = {
        {"\" a\"", " a"}, {"\"a \"", "a "}, {"\"a,b\"", "a,b"},   {"\" \"", " "}, {"\"q,\"", "q,"},
        {"\",\"", ","},   {"b", "b"},       {"\"  x \"", "  x "}, {"\"x\"", "x"}, {"a\"b", "a\"b"},
        {"j", "j"},       {"k", "k"},       {"n", "n"},           {"u", "u"},
    };
    // Quotes are written only where the value needs them: a typed "x" in quotes becomes a bare x,
    // and a quote in the middle of a"b needs none around it.
    savedAndLoaded(t, answers,
                   "\" a\"\r\n\"a \"\r\n\"a,b\"\r\n\" \"\r\n\"q,\"\r\n\",\"\r\nb\r\n"
                   "\"  x \"\r\nx\r\na\"b\r\nj\r\nk\r\nn\r\nu\r\n\x1a");
}

TEST_F(KeyBindingsTest, EachBindingHasTheFileLineThatGivesItBack) {
    // Quotes are needed when a binding begins with a blank, a tab or a quote, ends with a space,
    // or holds a comma. A quoted item ends at the next quote, so a binding that needs quotes and
    // contains one has no line, shown here as nullopt.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"b", "b"},
        {"", ""},
        {"a b", "a b"},
        {"a\"", "a\""},
        {"a\t", "a\t"}, // the item rule drops trailing spaces only
        {" ", "\" \""},
        {"\ta", "\"\ta\""},
        {"a ", "\"a \""},
        {",", "\",\""},
        {"\"", std::nullopt},   // needs the quotes and holds one
        {"\"a", std::nullopt},  // the same
        {" a\"", std::nullopt}, // the same
        {"a,\"", std::nullopt}, // the same
        {"a\r", std::nullopt},  // no line holds a line end
        {"\x1a", std::nullopt}, // nor the end mark
    };
    for (const auto& [binding, line] : cases) {
        EXPECT_EQ(fileLineOf(binding), line) << binding;
        if (!line)
            continue;
        std::string_view rest;
        // Reads the line back by the same item rule as loading. An empty rest means the line was
        // used up by one item, with no stray text behind it.
        EXPECT_EQ(firstItem(*line, &rest), binding) << *line;
        EXPECT_EQ(rest, "") << *line;
    }
    // A binding no line can hold is never saved: the old file stays.
    writeBytes(cfg(), "old");
    // Begins with a quote, so no line can hold it. The write must be refused before the file is
    // touched, which is why even these bytes without a line end remain.
    t.game.Bindings.quitKey = "\"a";
    EXPECT_FALSE(writeKeyboardFile(t.game.File, t.game.Bindings));
    EXPECT_EQ(readBytes(cfg()), "old");
}

TEST_F(KeyBindingsTest, EveryAcceptedAnswerSavesAndLoadsBack) {
    // As typed, then as readLineWithPrompt gives it.
    const std::pair<std::string, std::string> answers[] = {
        {"", ""},        {"   ", ""},        {"ab", "ab"}, {"a\"b", "a\"b"}, {"T", "T"},
        {"\"q\"", "q"},  {"  z  ", "z"},     {"\"\"", ""}, {"a b", "a b"},   {"~", "~"},
        {"a,b\rK", "K"}, {"\"m n\"", "m n"}, {"0", "0"},   {"x\"", "x\""},
    };
    // None of these bindings needs quotes, so each file line is the binding itself. In "a,b\rK"
    // the comma gets the first attempt rejected, and K, followed by the Enter that typeAnswers
    // adds, is the answer that counts.
    std::string bytes;
    for (const auto& answer : answers)
        bytes += answer.second + "\r\n";
    savedAndLoaded(t, answers, bytes + "\x1a");
}

TEST_F(KeyBindingsTest, AKeyboardThatCannotBeSavedIsSaidSo) {
    // The function in a case sets up the obstacle and returns the directory in which the game will
    // try to save.
    struct Case {
        const char* name;
        std::function<std::filesystem::path(const std::filesystem::path&)> directory;
    };
    const Case cases[] = {
        {"missing directory", [](const auto& dir) { return dir / "gone"; }},
        {"below a file",
         [](const auto& dir) {
             writeBytes(dir / "plain", "x");
             return dir / "plain" / "sub";
         }},
        // A writable file there would be written in place.
        {"read-only directory and file",
         [](const auto& dir) {
             std::filesystem::permissions(dir / "TAMBOREL.CFG", std::filesystem::perms::owner_read);
             // The directory stays readable and searchable but accepts no new or renamed entries,
             // so no replacement file can be put there.
             std::filesystem::permissions(dir, std::filesystem::perms::owner_read |
                                                   std::filesystem::perms::owner_exec);
             return dir;
         }},
    };
    for (const auto& c : cases) {
        TestGame t;
        t.host.StopAt = 600;
        const std::string old = fileOf({"1", "2"});
        writeBytes(t.dir / "TAMBOREL.CFG", old);
        unprivileged::giveToRunner(t.dir);
        // Permission bits do not stop root: the cases run as an ordinary user.
        unprivileged::runAsOrdinaryUser([&] {
            // The old file was written to t.dir before this, and its bytes are compared there
            // whatever directory the game now uses.
            t.game.File.Directory = c.directory(t.dir);
            t.press({"\r"});
            saveKeyboard(t.game);
            EXPECT_EQ(readBytes(t.dir / "TAMBOREL.CFG"), old) << c.name;
            EXPECT_EQ(framed(t.screen(), 4), "         COULD NOT SAVE KEYBOARD") << c.name;
            EXPECT_EQ(framed(t.screen(), 8), "         Press Enter to continue");
            // The failure page takes the Enter just as the success page does, so no key is left
            // over for whatever runs next.
            EXPECT_TRUE(t.game.Keys.empty());
        });
    }
}
