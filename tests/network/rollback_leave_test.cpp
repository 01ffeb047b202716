#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "around/network/message.hpp"
#include "around/network/rollback_host.hpp"
#include "flow/start_up.hpp"
#include "hosts/headless/headless_host.hpp"
#include "network/scripted_link.hpp"
#include "rules/game.hpp"
#include "support/test_support.hpp"

using namespace net;

namespace {

constexpr long PageDelay = 2;

// The other side, scripted: its keys by the frame they enter, each entry heard `Lag` frames after
// this side played it live, or at once when this side waits. This side's messages are dropped.
struct LateOther : Transport {
    LateOther(const std::map<long, std::vector<std::string>>& keys, long lag)
        : Keys(keys), Lag(lag) {}
    const std::map<long, std::vector<std::string>>& Keys;
    long Lag;
    const RollbackHost* Seen = nullptr;
    long Next = PageDelay; // the entry heard next

    bool send(std::string_view) override { return true; }
    Received receive(std::string& into, double seconds) override {
        if (seconds <= 0 && Next > Seen->Schedule.Live - Lag)
            return Received::Nothing;
        const auto keys = Keys.find(Next);
        into = frameMessage(static_cast<std::uint32_t>(Next++),
                            keys == Keys.end() ? std::vector<std::string>{} : keys->second);
        return Received::Message;
    }
    void close() override {}
};

struct SideRun {
    std::vector<std::uint64_t> Sure;
    RollbackFigures Figures;
    bool BossShown = false;
    bool GameOverShown = false;
    std::string Table;
    long FirstPlay = -1; // the first live frame in play
    long Frames = 0;
};

// This side types nothing: the other's keys lead to play and play it.
SideRun playWithLateOther(const std::map<long, std::vector<std::string>>& keys, long lag) {
    SideRun run;
    TestGame files; // for the game's directory
    writeBytes(files.dir / "score.txt", "  90000 ANN 9 x\r\n");
    HeadlessHost inner;
    inner.StopAt = 80;
    inner.OnFrame = [&](HeadlessHost&, const Screen& screen, std::deque<std::string>&, double) {
        run.BossShown = run.BossShown || screen.Mode == ScreenMode::TextPageMode;
        run.GameOverShown = run.GameOverShown || anyRowHas(screen, "Play again?");
        if (run.FirstPlay < 0 && screen.Mode == ScreenMode::GraphicsMode &&
            rowHas(screen, 22, "sp="))
            run.FirstPlay = run.Frames;
        ++run.Frames;
    };
    Session session;
    session.IsHost = true;
    session.DelayFrames = PageDelay;
    auto link = std::make_unique<LateOther>(keys, lag);
    LateOther& other = *link;
    RollbackHost host(inner, std::move(link), session, PlayAhead{15, 0}, [](const std::string&) {});
    other.Seen = &host;
    host.OnSure = [&](long, std::uint64_t hash) { run.Sure.push_back(hash); };
    Game game{host};
    game.File.Directory = files.dir;
    try {
        runProgram(game);
    } catch (const QuitRequested&) {
    }
    run.Figures = host.Figures;
    run.Table = readBytes(files.dir / "score.txt");
    return run;
}

// Into play within the first seconds ("3" at the menu, Enter on the two pages after, play from
// frame 246 on), then moves of both colours.
std::map<long, std::vector<std::string>> intoPlay() {
    std::map<long, std::vector<std::string>> keys;
    for (long entry = 30; entry < 300; entry += 30)
        keys[entry] = {entry % 60 == 0 ? "3" : "\r"};
    for (long entry = 300; entry < 590; entry += 15)
        keys[entry] = {entry % 2 == 0 ? "t" : "i"};
    return keys;
}

} // namespace

TEST(RollbackLeaving, TheOthersQuitBossKeyAndBlockedEntryHeardLateLeavePlayWhereTheyCame) {
    struct Case {
        const char* What;
        std::map<long, std::vector<std::string>> Then;
        bool Boss, GameOver;
    };
    std::map<long, std::vector<std::string>> drops;
    for (long entry = 600; entry < 3600; entry += 2)
        drops[entry] = {"c"};
    for (long entry = 625; entry < 3600; entry += 50)
        drops[entry] = {"\r"};
    const Case cases[] = {
        {"quit", {{600, {"q"}}, {800, {"Z"}}, {850, {"\r"}}, {1000, {"y"}}}, false, true},
        {"boss key", {{600, {"b"}}, {800, {"\r"}}}, true, false},
        {"blocked entry", drops, false, true},
    };
    for (const Case& c : cases) {
        std::map<long, std::vector<std::string>> keys = intoPlay();
        keys.insert(c.Then.begin(), c.Then.end());
        const SideRun late = playWithLateOther(keys, 6), inTime = playWithLateOther(keys, 0);
        ASSERT_GT(late.FirstPlay, 0) << c.What;
        ASSERT_LT(late.FirstPlay, 600) << c.What;
        EXPECT_EQ(inTime.Figures.Rollbacks, 0) << c.What;
        EXPECT_GT(late.Figures.Rollbacks, 10) << c.What;
        // Left while playing again, or taken back where it would leave: never on a guess.
        EXPECT_GE(late.Figures.LeavesPlayingAgain + late.Figures.LeavesTakenBack, 1) << c.What;
        EXPECT_EQ(late.BossShown, c.Boss) << c.What;
        EXPECT_EQ(late.GameOverShown, c.GameOver) << c.What;
        const std::size_t shared = std::min(late.Sure.size(), inTime.Sure.size());
        ASSERT_GT(shared, 3000u) << c.What;
        for (std::size_t f = 0; f < shared; ++f)
            ASSERT_EQ(late.Sure[f], inTime.Sure[f]) << c.What << ", frame " << f;
        EXPECT_EQ(late.Table, inTime.Table) << c.What;
    }
}
