// The partner at the window's pace: it looks once a frame period, 60 times a second, at whatever
// the game drew in between (several steps, part of a drawing or nothing new), and still plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "around/partner/partner_host.hpp"
#include "around/partner/seen_field.hpp"
#include "flow/play_loop.hpp"
#include "rules/pieces.hpp"
#include "rules/playfield.hpp"
#include "support/test_support.hpp"

namespace {

struct TypedKey {
    double At;
    std::string Key;
    bool operator==(const TypedKey&) const = default;
};

void PrintTo(const TypedKey& key, std::ostream* out) {
    *out << "'" << key.Key << "' at " << key.At;
}

// Notes the keys the partners typed at each frame: those added after the frame of the host
// under them.
struct KeyNotes : Host {
    PartnerHost& Partners;
    std::size_t Before = 0; // the keys waiting once the host under the partners took its own
    std::vector<TypedKey> Typed;
    explicit KeyNotes(PartnerHost& partners) : Partners(partners) {}
    bool frame(const Screen& screen, std::deque<std::string>& keys, double now) override {
        const bool shown = Partners.frame(screen, keys, now);
        for (std::size_t at = Before; at < keys.size(); ++at)
            Typed.push_back({now, keys[at]});
        return shown;
    }
    double secondsSinceMidnight(double now) override { return Partners.secondsSinceMidnight(now); }
};

// A game with steady partners, from a level at the slowest speed, until the game ends or
// `seconds` of game time. With `everyStep`, a frame is made due after every step so that each
// removed column is counted (a step that raised the score while the wall scan removed one); the
// partners still look only at the frames the window makes.
struct FramedGame {
    TestGame files; // its directory
    HeadlessHost screenHost;
    PartnerHost partners{screenHost};
    KeyNotes notes{partners};
    Game game{notes};
    bool personTurnsRed = false; // red's turn key once a second, as the window test types it
    bool everyStep = true;
    int columns = 0;

    FramedGame(unsigned seed, const std::vector<Player>& colours,
               const Strength& strength = Steady) {
        game.File.Directory = files.dir;
        game.Generator.seed(seed);
        for (const Player colour : colours)
            addPartner(partners, colour, strength, bindingTexts(game.Bindings));
    }

    void play(int level, double seconds) {
        float lastScore = 0;
        double nextTurn = 1;
        screenHost.OnFrame = [&](HeadlessHost&, const Screen& screen, std::deque<std::string>& keys,
                                 double now) {
            if (game.wallRemoved == 1 && game.Score > lastScore)
                ++columns;
            lastScore = game.Score;
            if (everyStep)
                game.Time.NextFrameAt = 0;
            if (personTurnsRed && now >= nextTurn) {
                keys.push_back(game.Bindings.redRotateKey);
                nextTurn = std::floor(now) + 1;
            }
            notes.Before = keys.size();
            if (!showsPlayfield(screen) || now >= seconds)
                throw QuitRequested{};
        };
        setUpPlayAt(game, level);
        try {
            runMainLoop(game);
        } catch (const QuitRequested&) {
        }
    }
};

// Frames made due after every step change nothing of what the partners see or type: the same
// keys at the same moments as with the frames the window makes.
TEST(PartnerFrames, TheFramesOfEveryStepAreLookedAtAsTheWindowsFrames) {
    FramedGame everyStep(4, {Red, Purple});
    everyStep.play(0, 60);
    FramedGame windowFrames(4, {Red, Purple});
    windowFrames.everyStep = false;
    windowFrames.play(0, 60);
    ASSERT_GT(everyStep.notes.Typed.size(), 50u);
    EXPECT_EQ(everyStep.notes.Typed, windowFrames.notes.Typed);
}

struct FramedCase {
    const char* Name;
    const Strength* Skill;
    std::vector<Player> Colours;
    bool PersonTurnsRed;
    double Seconds;
    int LeastColumns;      // in the games of seeds 1 to 3
    int LeastEachGame = 0; // in the poorest of them
};

class PartnerAtWindowFrames : public ::testing::TestWithParam<FramedCase> {};

TEST_P(PartnerAtWindowFrames, RemovesColumnsAtLevelZero) {
    const FramedCase c = GetParam();
    int columns = 0;
    int fewest = 1 << 20;
    std::string games;
    for (unsigned seed = 1; seed <= 3; ++seed) {
        FramedGame run(seed, c.Colours, *c.Skill);
        run.personTurnsRed = c.PersonTurnsRed;
        run.play(0, c.Seconds);
        columns += run.columns;
        fewest = std::min(fewest, run.columns);
        games += " seed " + std::to_string(seed) + ": " + std::to_string(run.columns) +
                 " columns, score " + std::to_string(int(run.game.Score)) + " after " +
                 std::to_string(int(run.game.Time.Seconds)) + " s;";
    }
    EXPECT_GE(columns, c.LeastColumns) << games;
    EXPECT_GE(fewest, c.LeastEachGame) << games;
}

INSTANTIATE_TEST_SUITE_P(
    Steady, PartnerAtWindowFrames,
    ::testing::Values(FramedCase{"BothColours", &Steady, {Red, Purple}, false, 90, 45},
                      FramedCase{
                          "PurpleWhileRedTurnsOnceASecond", &Steady, {Purple}, true, 150, 10, 3}),
    [](const auto& info) { return std::string(info.param.Name); });

// Sharp also weighs the previewed piece, and must still fill columns rather than wait at its entry.
INSTANTIATE_TEST_SUITE_P(Sharp, PartnerAtWindowFrames,
                         ::testing::Values(FramedCase{
                             "PurpleWhileRedTurnsOnceASecond", &Sharp, {Purple}, true, 150, 20, 5}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
