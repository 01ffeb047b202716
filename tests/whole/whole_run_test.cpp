/*
 * Plays the program from the title to the final quit by typed keys alone, then compares the score
 * table and the two written files with what the run should leave. The host calls the scripted
 * player on every frame; it types a step's keys once that step's page shows, and the examinee
 * answers in its place during the key test. Steps are taken strictly in order, so a page that
 * never comes holds up all that follow.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "flow/start_up.hpp"
#include "pages/custom_input_area.hpp"
#include "pages/high_scores.hpp"
#include "pages/key_test_examinee.hpp"
#include "pages/screen_checks.hpp"
#include "records/key_file.hpp"
#include "records/score_file.hpp"
#include "support/page_marks.hpp"

namespace {

// One thing the player does: wait for a page, then type.
struct Step {
    std::string Name;
    std::function<bool(const Screen&)> Shows;
    std::vector<std::string> Keys;
    // Runs once, after the step's keys are queued but before the game can read them, so it still
    // sees the state behind the page on show.
    std::function<void()> Then = [] {}; // what the test notes when the page shows
};

// Plays a list of steps from the screen, one after the other, as a player does.
struct ScriptedPlayer {
    std::vector<Step> Steps;
    std::size_t Next = 0;
    Examinee KeyTest; // takes over while the key test runs
    bool InKeyTest = false;

    void look(std::deque<std::string>& keys, const Screen& screen) {
        // The key test counts as over at the first frame in graphics; that same frame then goes on
        // to the step check, so the menu behind it is not missed.
        if (InKeyTest) {
            if (graphics(screen))
                InKeyTest = false;
            else
                KeyTest.look(keys, screen);
        }
        // The bounds check must stay ahead of Shows, as Next equals the size once the last step is
        // done.
        if (InKeyTest || Next >= Steps.size() || !Steps[Next].Shows(screen))
            return;
        for (const std::string& key : Steps[Next].Keys)
            keys.push_back(key);
        Steps[Next].Then();
        ++Next;
    }

    std::string waitingFor() const { return Next < Steps.size() ? Steps[Next].Name : "nothing"; }
};

// The code is 99999 less the whole points, in five digits: 1234.7 is cut to 1234 and gives 98765.
// A higher score thus has a lower code.
std::string expectedScoreCode(float score) {
    char code[8];
    std::snprintf(code, sizeof code, "%05d", 99999 - static_cast<int>(score));
    return code;
}

// An entry of the top-scores page: the score right-aligned in columns 11 to 15, the name from 17.
std::string tableRow(float score, const std::string& name) {
    char row[64];
    std::snprintf(row, sizeof row, "%10s%5d %s", "", static_cast<int>(score), name.c_str());
    return row;
}

} // namespace

TEST(WholeRun, TitleMenuKeyTestKeysTwoGamesAndTheFiles) {
    TestGame t;
    t.host.StartOfDay = 10 * 3600 + 17 * 60 + 5.25; // the seed of the run
    t.press({"\r"});                                // cuts the colour sweep short
    ScriptedPlayer player;
    float firstScore = -1, secondScore = -1;
    std::vector<std::string> firstTable, secondTable;
    // Row 1 lands at index 0, so index 3 below is screen row 4, the first entry. Rows are
    // appended, so each table needs its own empty vector.
    const auto table = [&](std::vector<std::string>& rows) {
        for (int row = 1; row <= 16; ++row)
            rows.push_back(trimmedRow(t.screen(), row));
    };
    // Waits for the status line as well as the page, so that b is not typed before row 22 is
    // drawn.
    const auto atSlowestSpeed = [](const Screen& s) {
        return pageReady(s, Page::Play) && rowHas(s, 22, "sp= 100");
    };
    // No step types anything between this and the first name prompt, so the first game has to end
    // by itself; the second is ended with q.
    std::vector<std::string> fasterAndGo(35, "m");
    fasterAndGo.push_back("\r");

    player.Steps = {
        {"the title", ready(Page::Title), {"\r"}},
        {"the menu", ready(Page::MainMenu), {"1"}},
        {"the instructions", ready(Page::Instructions), {"\r"}, [&] { player.InKeyTest = true; }},
        {"the menu after the key test", ready(Page::MainMenu), {"2"}},
        {"the custom input area", ready(Page::CustomArea), {"s"}},
        {"the saved page", ready(Page::Saved), {"\r"}},
        {"the custom input area again", ready(Page::CustomArea), {"x"}},
        {"the menu again", ready(Page::MainMenu), {"3"}},
        {"the first difficulty screen", ready(Page::Difficulty), {"m", "\r"}},
        {"the first speed screen", ready(Page::Speed), fasterAndGo},
        {"the first name prompt",
         ready(Page::NamePrompt),
         {"A", "n", "n", "\r"},
         [&] { firstScore = t.game.Score; }},
        {"the first play-again prompt", ready(Page::TopScores), {"y"}, [&] { table(firstTable); }},
        {"the second difficulty screen", ready(Page::Difficulty), {"\r"}},
        {"the second speed screen", ready(Page::Speed), {"\r"}},
        {"the status line", atSlowestSpeed, {"b"}},
        {"the letter", ready(Page::Letter), {"\r"}},
        {"the game behind the letter", graphics, {"q"}},
        {"the second name prompt",
         ready(Page::NamePrompt),
         {"B", "o", "b", "\r"},
         [&] { secondScore = t.game.Score; }},
        {"the second play-again prompt",
         ready(Page::TopScores),
         {"n"},
         [&] { table(secondTable); }},
    };
    t.host.OnFrame = [&](HeadlessHost&, const Screen& screen, std::deque<std::string>& keys,
                         double) { player.look(keys, screen); };
    // The limit keeps a missed page from running on for ever: the stop arrives as QuitRequested
    // and the failure names the step still waited for.
    t.host.StopAt = 1800;
    try {
        runProgram(t.game);
    } catch (const QuitRequested&) {
        FAIL() << "stopped while waiting for " << player.waitingFor();
    }
    // This has to be an ASSERT: the tables indexed below are filled by the steps, and would be
    // empty if the run had ended before them.
    ASSERT_EQ(player.waitingFor(), "nothing");
    EXPECT_EQ(t.game.GameState, QuitWanted);
    EXPECT_EQ(player.KeyTest.Asked.size(), 11u);
    EXPECT_TRUE(player.KeyTest.WrongFor.empty());
    // No key may be left over: every one typed was taken by some page.
    EXPECT_TRUE(t.game.Keys.empty());

    EXPECT_GT(firstScore, 0) << "landings on level 1 score";
    EXPECT_EQ(firstTable[0], "               TOP SCORES");
    EXPECT_EQ(firstTable[3], tableRow(firstScore, "Ann"));

    const std::string ann = expectedScoreCode(firstScore) + "Ann\r\n";
    const std::string bob = expectedScoreCode(secondScore) + "Bob\r\n";
    // On equal scores Ann, who was entered first, is expected to stay above Bob.
    const bool annFirst = firstScore >= secondScore;
    EXPECT_EQ(readBytes(t.dir / ScoreFileName), (annFirst ? ann + bob : bob + ann) + "\x1a");
    EXPECT_EQ(readBytes(t.dir / KeyboardFileName),
              "b\r\nq\r\nt\r\nv\r\nd\r\nf\r\nc\r\nr\r\ni\r\nm\r\nj\r\nk\r\nn\r\nu\r\n\x1a");
    EXPECT_EQ(secondTable[annFirst ? 3 : 4], tableRow(firstScore, "Ann"));
    EXPECT_EQ(secondTable[annFirst ? 4 : 3], tableRow(secondScore, "Bob"));
}
