#pragma once
// What the table keeps and how it is asked, once for both databases: the runs with their
// replays, the lines their playbacks wrote, the days' clock readings.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "scores/database.hpp"

namespace scores {

// Brings the schema to the newest migration; throws DatabaseError, also when the database is
// newer than this server.
void migrate(Database& db);

struct NewEntry {
    std::string Line;
    long long Score = 0;
    std::string Name;
    int Level = 0;
    std::string GameHash;
};

struct NewRun {
    std::string Hash;
    std::string Replay;
    std::string EnteredAt; // UTC, 2025-01-31T18:04:05Z
    std::optional<std::string> Day;
    int Partners = 0;
    long long Frames = 0;
    std::vector<NewEntry> Entries;
};

// One line of a run as the table holds it, and where it stands.
struct EnteredLine {
    long long Id = 0;
    long long Score = 0;
    std::string Name;
    int Level = 0;
    long long Rank = 0;               // on the all-time board (its own for assisted runs)
    std::optional<long long> DayRank; // on the day's board, for the day's game
    bool EarlierRun = false;          // this game was entered before, by another replay
};

struct Entered {
    bool Before = false; // this replay was entered before: nothing new
    long long RunId = 0; // 0 when nothing was stored (every game entered before)
    std::vector<EnteredLine> Lines;
};

// Enters the run and its lines in one transaction. `midway`, when given, runs inside it after
// the run's row and its first line (for the tests of an end in the middle).
Entered enterRun(Database& db, const NewRun& run, const std::function<void()>& midway = {});

// The replay named by `hash`, when it was entered before, and the lines it brought.
std::optional<Entered> enteredBefore(Database& db, const std::string& hash);

struct BoardQuery {
    std::optional<std::string> Day; // the day's board; none for all time
    bool Assisted = false;          // the runs the computer partner played in
    long long Limit = 100;
};

struct TableRow {
    long long Rank = 0;
    long long Score = 0;
    std::string Name;
    int Level = 0;
    std::string EnteredAt;
    long long RunId = 0;
};

std::vector<TableRow> topOfBoard(Database& db, const BoardQuery& query);

// The day's clock reading, `proposed` when the day has none yet (the first server to ask
// decides for all).
long long dayClockMs(Database& db, const std::string& day, long long proposed);
std::optional<long long> knownDayClockMs(Database& db, const std::string& day);

std::optional<std::string> storedReplay(Database& db, long long runId);

} // namespace scores
