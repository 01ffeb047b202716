// What the partner types: only its colour's keys as they are bound now, never faster than its
// strength allows, only while play is shown, and nothing that reaches the game's files.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "around/partner/partner.hpp"
#include "flow/play_loop.hpp"
#include "flow/start_up.hpp"
#include "records/key_file.hpp"
#include "records/score_file.hpp"
#include "rules/pieces.hpp"
#include "rules/playfield.hpp"
#include "support/test_support.hpp"

namespace {

struct TypedKey {
    double At;
    std::string Key;
    bool DuringPlay;
};

// The partner looks at every frame of the headless host, after the keys that arrived.
struct Watched {
    // Declared before partner, whose constructor argument reads t.game.Bindings; members are built
    // in this order.
    TestGame t;
    Partner partner;
    std::vector<TypedKey> typed;
    // Stands for the person's hand at each frame; by default it types nothing, and a test replaces
    // it before play starts.
    std::function<void(const Screen&, std::deque<std::string>&)> person = [](auto&, auto&) {};
    int columns = 0; // a step that raised the score while the wall scan removed a column
    float lastScore = 0;
    double nextLook = 0;

    // A frame after every step, so that every removed column is counted; the partner still
    // looks once a frame period.
    Watched(Player colour, const Strength& strength)
        : partner(colour, strength, bindingTexts(t.game.Bindings)) {
        // The callback holds this, so a Watched must stay where it was built while the host can
        // still call it.
        t.host.OnFrame = [this](HeadlessHost&, const Screen& screen, std::deque<std::string>& keys,
                                double now) {
            if (t.game.wallRemoved == 1 && t.game.Score > lastScore)
                ++columns;
            // Updated at each frame, before the early return below, so a rise in score is counted
            // once even when the partner does not look.
            lastScore = t.game.Score;
            t.game.Time.NextFrameAt = 0;
            // The person's keys go in first, so that the count taken below includes them and any
            // growth after it is the partner's.
            person(screen, keys);
            if (now < nextLook)
                return;
            nextLook = now + 1.0 / 120;
            const std::size_t before = keys.size();
            lookAndType(partner, screen, keys, now);
            if (keys.size() > before)
                typed.push_back({now, keys.back(), showsPlayfield(screen)});
        };
    }

    // A game set up as the difficulty and speed screens leave it, played until `seconds`.
    void playGame(int level, double seconds) {
        Game& game = t.game;
        setUpPlayAt(game, level);
        t.host.StopAt = seconds;
        // Play ends by itself or through QuitRequested at StopAt; both are a normal end here, and
        // the caller judges what was noted.
        try {
            runMainLoop(game);
        } catch (const QuitRequested&) {
        }
    }
};

// The set drops duplicates: with both purple walk keys bound to h it holds five texts, not six.
std::set<std::string> keysOf(const KeyBindings& b, Player colour) {
    if (colour == Red)
        return {b.redUpKey,      b.redDownKey, b.redWalkKey,
                b.redWalkAltKey, b.redDropKey, b.redRotateKey};
    return {b.purpleUpKey,      b.purpleDownKey, b.purpleWalkKey,
            b.purpleWalkAltKey, b.purpleDropKey, b.purpleRotateKey};
}

struct TypingCase {
    Player Colour;
    Strength Skill;
    int Level;
    bool OwnKeys; // bindings changed from the defaults before play
};

class PartnerTyping : public ::testing::TestWithParam<TypingCase> {};

TEST_P(PartnerTyping, OnlyItsColoursBindingsAndNeverFasterThanItsStrength) {
    const TypingCase c = GetParam();
    Watched run(c.Colour, c.Skill);
    // A reference to the bindings the partner was built on; changing them now, after its
    // construction, checks that it types keys as they are bound during play.
    KeyBindings& b = run.t.game.Bindings;
    if (c.OwnKeys) {
        b.purpleUpKey = "o";
        b.purpleDownKey = ",";
        b.purpleWalkKey = "h";
        b.purpleWalkAltKey = "h";
        // The length is given because the text starts with a zero byte, where a plain C string
        // would end at once and leave the binding empty.
        b.purpleDropKey = std::string("\0M", 2); // the right arrow
        b.purpleRotateKey = "p";
        b.redRotateKey = "w";
        b.redDropKey = "x";
    }
    run.t.game.Generator.seed(7);
    run.playGame(c.Level, 90);

    // Without this the checks below would pass on an empty list.
    ASSERT_GT(run.typed.size(), 20u) << "it played";
    const std::set<std::string> own = keysOf(b, c.Colour);
    // Relies on the two colours adding up to 1, so that 1 minus either is the other.
    const std::set<std::string> other = keysOf(b, 1 - c.Colour);
    for (const TypedKey& key : run.typed) {
        EXPECT_TRUE(own.count(key.Key)) << "'" << key.Key << "' at " << key.At;
        EXPECT_FALSE(other.count(key.Key)) << "'" << key.Key << "' at " << key.At;
        EXPECT_TRUE(key.DuringPlay) << key.At;
    }
    // Each gap is measured from the key before, so the loop starts at 1. At 4 keys a second, say,
    // the gap must be 0.25 s; the 1e-9 forgives rounding in the subtraction.
    for (std::size_t at = 1; at < run.typed.size(); ++at)
        EXPECT_GE(run.typed[at].At - run.typed[at - 1].At, 1 / c.Skill.KeysPerSecond - 1e-9)
            << "keys at " << run.typed[at - 1].At << " and " << run.typed[at].At;
}

INSTANTIATE_TEST_SUITE_P(Colours, PartnerTyping,
                         ::testing::Values(TypingCase{Red, Gentle, 0, false},
                                           TypingCase{Purple, Steady, 3, false},
                                           TypingCase{Purple, Sharp, 6, true},
                                           TypingCase{Red, Steady, 10, true}));

TEST(PartnerPlay, PurpleFillsColumnsWhileRedsKeysComeFromThePerson) {
    Watched run(Purple, Steady);
    run.t.game.Generator.seed(3);
    // The person moves and turns red at random, five keys a second, and lets it walk.
    std::mt19937 hand(5);
    const char* const redKeys[] = {"t", "v", "r"};
    double nextRedKey = 0;
    run.person = [&](const Screen&, std::deque<std::string>& keys) {
        if (run.t.game.Time.Seconds < nextRedKey)
            return;
        keys.emplace_back(redKeys[std::uniform_int_distribution<int>(0, 2)(hand)]);
        nextRedKey = run.t.game.Time.Seconds + 0.2;
    };
    run.playGame(0, 300);
    EXPECT_GE(run.columns, 3) << "score " << run.t.game.Score << " after "
                              << run.t.game.Time.Seconds << " s, " << run.typed.size() << " keys";
}

// One step of the person: when the page shows, these keys.
struct PersonStep {
    std::function<bool(const Screen&)> Shows;
    std::vector<std::string> Keys;
};

TEST(PartnerPages, ThePagesAndTheFilesAreThePersons) {
    Watched run(Purple, Sharp);
    TestGame& t = run.t;
    t.host.StartOfDay = 9 * 3600 + 1;
    t.press({"\r"});
    const auto shows = [](int row, const char* text) {
        return [=](const Screen& s) { return rowHas(s, row, text); };
    };
    // The steps run strictly in order. The quit key waits for 40 partner keys, so the name and
    // play-again pages come up with a partner that has been typing.
    const std::vector<PersonStep> steps = {
        {shows(12, "TAMBOREL"), {"\r"}},
        {shows(9, "3 to play"), {"3"}},
        {shows(1, "     Pieces that will confront you:"), {"m", "m", "m", "\r"}},
        {shows(11, "n reduces speed      m increases speed"), {"\r"}},
        {[&](const Screen&) { return run.typed.size() >= 40; }, {"q"}},
        {shows(1, "Enter your name:?"), {"A", "n", "n", "\r"}},
        {[](const Screen& s) { return anyRowHas(s, "Play again?  <Y/n>"); }, {"n"}},
    };
    std::size_t next = 0;
    // Stays at -1 if the quit key is never sent, which would fail the time check on the typed
    // keys.
    double quitAt = -1;
    run.person = [&](const Screen& screen, std::deque<std::string>& keys) {
        if (next >= steps.size() || !steps[next].Shows(screen))
            return;
        for (const std::string& key : steps[next].Keys)
            keys.push_back(key);
        if (steps[next].Keys.front() == "q")
            quitAt = t.game.Time.Seconds;
        // At most one step is taken a frame, and moving on at once means a page that stays up gets
        // its keys only once.
        ++next;
    };
    t.host.StopAt = 1200;
    float score = -1;
    try {
        runProgram(t.game);
    } catch (const QuitRequested&) {
        // Here the stop is a failure: the program must end by the person's answers before 1200 s.
        FAIL() << "stopped at step " << next;
    }
    score = t.game.Score;
    ASSERT_EQ(next, steps.size());
    EXPECT_EQ(t.game.GameState, QuitWanted);
    ASSERT_GE(run.typed.size(), 40u);
    for (const TypedKey& key : run.typed) {
        EXPECT_TRUE(key.DuringPlay) << "'" << key.Key << "' at " << key.At;
        // Equal times are allowed because the person types q before the partner looks in that same
        // frame.
        EXPECT_LE(key.At, quitAt) << "'" << key.Key << "' after the quit key";
    }
    char code[8];
    // A higher score gives a smaller code, padded to five digits: 250 becomes 99749 and 99990
    // becomes 00009.
    std::snprintf(code, sizeof code, "%05d", 99999 - static_cast<int>(score));
    EXPECT_EQ(readBytes(t.dir / ScoreFileName), std::string(code) + "Ann\r\n\x1a");
    EXPECT_FALSE(std::filesystem::exists(t.dir / KeyboardFileName));
}

} // namespace
