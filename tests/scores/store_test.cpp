/*
 * Runs the store's functions against SQLite and PostgreSQL alike, each test on a database place of
 * its own. The fixture makes the place, opens it and migrates it; the tests then enter runs built
 * by aRun and check the ranks handed back at entry against the boards read afterwards. A second
 * connection to the same place stands for another server. Counts and ranks are exact, so a place
 * has to start out empty.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "scores/database.hpp"
#include "scores/database_places.hpp"
#include "scores/store.hpp"

namespace {

using namespace scores;

class StoreTest : public ::testing::TestWithParam<std::string> {
  protected:
    // A failed ASSERT here also skips the test body, so no test runs with a null Place or Db, or
    // before its tables exist.
    void SetUp() override {
        Place = makeDatabasePlace(GetParam());
        ASSERT_TRUE(Place);
        Db = open();
        ASSERT_TRUE(Db);
        migrate(*Db);
    }

    // ASSERT cannot be used in a function that returns a value, so a failure is recorded and null
    // returned; SetUp checks for that itself.
    std::unique_ptr<Database> open() {
        std::string problem;
        std::unique_ptr<Database> db = openDatabase(Place->where(), problem);
        EXPECT_TRUE(db) << problem;
        return db;
    }

    // Declared before Db and so destroyed after it: the connection closes before its place goes.
    std::unique_ptr<DatabasePlace> Place;
    std::unique_ptr<Database> Db;
};

// A run of one game per score; hashes from `name`.
NewRun aRun(const std::string& name, std::vector<long long> scores, int partners = 0,
            std::optional<std::string> day = std::nullopt) {
    // Both kinds of hash come from the name alone, so calling this twice with one name gives the
    // same run and the same games.
    NewRun run{"run-" + name,
               "tamborel replay 1\n" + name,
               "2025-01-31T18:04:05Z",
               day,
               partners,
               600,
               {}};
    int game = 0;
    for (const long long score : scores) {
        // Five digits that sort the best score first: 70 gives 199929, and without its leading 1
        // "99929". The added 100000 keeps the zeros in front, for scores from 0 to 99999.
        const std::string code = std::to_string(100000 + 99999 - score).substr(1);
        run.Entries.push_back(
            {code + name, score, name, 2, "game-" + name + std::to_string(game++)});
    }
    return run;
}

std::vector<long long> scoresOf(const std::vector<TableRow>& rows) {
    std::vector<long long> scores;
    for (const TableRow& row : rows)
        scores.push_back(row.Score);
    return scores;
}

TEST_P(StoreTest, MigrationsRunOnceAndAgainFindNothingToDo) {
    migrate(*Db);
    // SetUp has migrated once already, so these are the second and third times, the last over a
    // new connection.
    const std::unique_ptr<Database> other = open();
    migrate(*other);
    EXPECT_TRUE(topOfBoard(*other, {}).empty());
}

TEST_P(StoreTest, EntriesStandBestFirstAndEqualScoresByArrival) {
    const struct {
        const char* Name;
        long long Score;
        // Cy's 50 comes in below Bob's 80 and Ann's earlier 50, hence 3. Later runs move the
        // standings but not the rank given here.
        long long Rank; // when entered
    } runs[] = {{"Ann", 50, 1}, {"Bob", 80, 1}, {"Cy", 50, 3}, {"Dee", 120, 1}, {"Eve", 0, 5}};
    for (const auto& run : runs) {
        const Entered entered = enterRun(*Db, aRun(run.Name, {run.Score}));
        ASSERT_EQ(entered.Lines.size(), 1u) << run.Name;
        EXPECT_FALSE(entered.Before);
        EXPECT_GT(entered.RunId, 0);
        EXPECT_EQ(entered.Lines[0].Rank, run.Rank) << run.Name;
        EXPECT_EQ(entered.Lines[0].DayRank, std::nullopt);
    }
    const std::vector<TableRow> top = topOfBoard(*Db, {});
    EXPECT_EQ(scoresOf(top), (std::vector<long long>{120, 80, 50, 50, 0}));
    EXPECT_EQ(top[2].Name, "Ann");
    EXPECT_EQ(top[3].Name, "Cy");
    for (std::size_t at = 0; at < top.size(); ++at)
        EXPECT_EQ(top[at].Rank, static_cast<long long>(at) + 1);
    EXPECT_EQ(top[0].Level, 2);
    EXPECT_EQ(top[0].EnteredAt, "2025-01-31T18:04:05Z");
    EXPECT_EQ(scoresOf(topOfBoard(*Db, {std::nullopt, false, 2})),
              (std::vector<long long>{120, 80}));
}

TEST_P(StoreTest, TheSameRunAndTheSameGameAreEnteredOnce) {
    const Entered first = enterRun(*Db, aRun("Ann", {70, 30}));
    ASSERT_EQ(first.Lines.size(), 2u);
    const Entered again = enterRun(*Db, aRun("Ann", {70, 30}));
    EXPECT_TRUE(again.Before);
    ASSERT_EQ(again.Lines.size(), 2u);
    EXPECT_EQ(again.Lines[0].Id, first.Lines[0].Id);
    const std::optional<Entered> known = enteredBefore(*Db, "run-Ann");
    ASSERT_TRUE(known);
    EXPECT_EQ(known->RunId, first.RunId);
    EXPECT_EQ(known->Lines.size(), 2u);

    // Another replay of the same games (cut elsewhere): nothing new, so no run kept.
    NewRun cut = aRun("Ann", {70, 30});
    // Only the run's hash differs; the games keep "game-Ann0" and "game-Ann1", by which they are
    // recognised.
    cut.Hash = "run-Ann-cut";
    const Entered other = enterRun(*Db, cut);
    EXPECT_FALSE(other.Before);
    EXPECT_EQ(other.RunId, 0);
    ASSERT_EQ(other.Lines.size(), 2u);
    EXPECT_TRUE(other.Lines[0].EarlierRun);
    EXPECT_FALSE(enteredBefore(*Db, "run-Ann-cut"));
    EXPECT_EQ(topOfBoard(*Db, {}).size(), 2u);
    EXPECT_FALSE(enteredBefore(*Db, "run-Nobody"));
}

TEST_P(StoreTest, TheDaysRunsAndTheAssistedHaveTheirOwnBoards) {
    enterRun(*Db, aRun("Ann", {40}));
    enterRun(*Db, aRun("Bot", {90}, 1));
    const Entered day = enterRun(*Db, aRun("Day", {60}, 0, "2025-01-31"));
    // Entered after Day, so its 99 heads the board below without changing the rank Day was given.
    enterRun(*Db, aRun("Old", {99}, 0, "2025-01-30"));
    ASSERT_EQ(day.Lines.size(), 1u);
    EXPECT_EQ(day.Lines[0].Rank, 1); // above Ann; Bot is on the board of the assisted
    EXPECT_EQ(day.Lines[0].DayRank, 1);
    EXPECT_EQ(scoresOf(topOfBoard(*Db, {})), (std::vector<long long>{99, 60, 40}));
    EXPECT_EQ(scoresOf(topOfBoard(*Db, {std::nullopt, true, 100})), (std::vector<long long>{90}));
    EXPECT_EQ(scoresOf(topOfBoard(*Db, {"2025-01-31", false, 100})), (std::vector<long long>{60}));
    EXPECT_TRUE(topOfBoard(*Db, {"2025-01-31", true, 100}).empty());
}

TEST_P(StoreTest, TheDaysClockIsDecidedOnceForEveryServer) {
    // Asking must not settle the clock, or the 5000 offered next would not be taken.
    EXPECT_EQ(knownDayClockMs(*Db, "2025-01-31"), std::nullopt);
    EXPECT_EQ(dayClockMs(*Db, "2025-01-31", 5000), 5000);
    EXPECT_EQ(dayClockMs(*Db, "2025-01-31", 9000), 5000);
    const std::unique_ptr<Database> other = open();
    // A smaller offer loses too: the first one counts, not the lowest.
    EXPECT_EQ(dayClockMs(*other, "2025-01-31", 7), 5000);
    EXPECT_EQ(knownDayClockMs(*other, "2025-01-31"), 5000);
    EXPECT_EQ(dayClockMs(*other, "2025-02-01", 7), 7);
}

TEST_P(StoreTest, NamesAndReplaysKeepEveryByte) {
    NewRun run = aRun("x", {10});
    // The 14 takes in the literal's closing zero byte: 8 for the tag, 3 marks, 2 escapes and the
    // zero.
    const std::string name = std::string("<script>\"&'\x01\xff", 14);
    run.Entries[0].Name = name;
    run.Entries[0].Line = "99989" + name;
    // Without the length the string would end at the zero byte, after "a".
    run.Replay = std::string("a\0b\xfe\n", 5);
    const Entered entered = enterRun(*Db, run);
    ASSERT_EQ(entered.Lines.size(), 1u);
    EXPECT_EQ(entered.Lines[0].Name, name);
    EXPECT_EQ(topOfBoard(*Db, {})[0].Name, name);
    EXPECT_EQ(storedReplay(*Db, entered.RunId), run.Replay);
    EXPECT_EQ(storedReplay(*Db, entered.RunId + 1), std::nullopt);
}

// A server killed between a run's first line and its commit leaves neither the run nor a line.
TEST_P(StoreTest, AnEntryCutOffByAKilledServerLeavesNothing) {
    const NewRun run = aRun("Cut", {70, 30, 20});
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // Output still buffered would be copied into the child, which could then print it again.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string problem;
        // The child opens its own connection, as one carried across a fork must not be used by
        // both processes.
        std::unique_ptr<Database> db = openDatabase(Place->where(), problem);
        if (db)
            enterRun(*db, run, [&] {
                const char byte = 1;
                (void)!::write(ready[1], &byte, 1);
                // Never returns, so the entry stays uncommitted until the kill.
                for (;;)
                    ::pause();
            });
        ::_exit(1);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the entry never got midway";
    ::kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is really gone before the database is looked at again.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(ready[0]);
    ::close(ready[1]);

    const std::unique_ptr<Database> after = open();
    EXPECT_FALSE(enteredBefore(*after, "run-Cut"));
    EXPECT_TRUE(topOfBoard(*after, {}).empty());
    // The same run must now enter as new, which a leftover run hash would prevent.
    const Entered again = enterRun(*after, run);
    EXPECT_FALSE(again.Before);
    EXPECT_EQ(again.Lines.size(), 3u);
    EXPECT_EQ(topOfBoard(*after, {}).size(), 3u);
}

// The parameter doubles as the test's name suffix, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Databases, StoreTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

} // namespace
