/*
 * Keeps runs, their lines and the days' clock readings through the Database interface, and reads
 * the boards back. migrate brings the schema up to date; enterRun writes a run with its lines in
 * one transaction and then reads each game's line back. Repeats are caught by the tables' unique
 * hashes: one for the replay, one for each game. Ranks are not stored: lineOf counts the entries
 * ahead, and topOfBoard numbers the rows as they come, both by falling score and then by id.
 */
#include "scores/store.hpp"

#include <charconv>

#include "scores/migrations.hpp"

namespace scores {

namespace {

constexpr Statement MigratedVersion{"migrated_version",
                                    "SELECT COALESCE(MAX(version), 0) FROM schema_migrations"};
constexpr Statement NoteMigration{"note_migration",
                                  "INSERT INTO schema_migrations (version, name) VALUES ($1, $2)"};
// RETURNING yields a row only when one was inserted, so an empty result means the hash was there
// already. The count of lines starts at 0 and is set by CountRunLines once it is known.
constexpr Statement InsertRun{
    "insert_run", "INSERT INTO runs (hash, replay, entered_at, day, partners, frames, lines) "
                  "VALUES ($1, $2, $3, $4, $5, $6, 0) ON CONFLICT (hash) DO NOTHING RETURNING id"};
constexpr Statement CountRunLines{"count_run_lines", "UPDATE runs SET lines = $1 WHERE id = $2"};
constexpr Statement InsertEntry{
    "insert_entry",
    "INSERT INTO entries (run_id, game_hash, line, score, name, level, assisted, day, "
    "entered_at) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9) "
    "ON CONFLICT (game_hash) DO NOTHING RETURNING id"};
constexpr Statement EntryOfGame{
    "entry_of_game",
    "SELECT id, score, name, level, assisted, day FROM entries WHERE game_hash = $1"};
constexpr Statement RunOfHash{"run_of_hash", "SELECT id FROM runs WHERE hash = $1"};
constexpr Statement EntriesOfRun{
    "entries_of_run",
    "SELECT id, score, name, level, assisted, day FROM entries WHERE run_id = $1 ORDER BY id"};
// Counts the entries ahead of one: higher scores, and equal scores with a smaller id. With 500 (id
// 1), 400 (id 2) and 400 (id 3), the entry with id 3 has 1 + 1 = 2 ahead and so ranks third.
constexpr Statement RankOnAll{
    "rank_on_all", "SELECT (SELECT COUNT(*) FROM entries WHERE assisted = $1 AND score > $2) + "
                   "(SELECT COUNT(*) FROM entries WHERE assisted = $1 AND score = $2 AND id < $3)"};
constexpr Statement RankOnDay{
    "rank_on_day",
    "SELECT (SELECT COUNT(*) FROM entries WHERE day = $4 AND assisted = $1 AND score > $2) + "
    "(SELECT COUNT(*) FROM entries WHERE day = $4 AND assisted = $1 AND score = $2 AND id < $3)"};
// The order has to agree with RankOnAll's count, or a line's rank would differ from its place on
// the board; the same holds for TopOfDay and RankOnDay.
constexpr Statement TopOfAll{"top_of_all",
                             "SELECT id, score, name, level, entered_at, run_id FROM entries "
                             "WHERE assisted = $1 ORDER BY score DESC, id LIMIT $2"};
constexpr Statement TopOfDay{"top_of_day",
                             "SELECT id, score, name, level, entered_at, run_id FROM entries "
                             "WHERE day = $1 AND assisted = $2 ORDER BY score DESC, id LIMIT $3"};
constexpr Statement ProposeDayClock{
    "propose_day_clock",
    "INSERT INTO days (day, clock_ms) VALUES ($1, $2) ON CONFLICT (day) DO NOTHING"};
constexpr Statement DayClock{"day_clock", "SELECT clock_ms FROM days WHERE day = $1"};
constexpr Statement ReplayOfRun{"replay_of_run", "SELECT replay FROM runs WHERE id = $1"};

// The whole cell must be one number that fits: NULL, an empty cell, "12a" and an overflow all
// throw.
long long number(const Cell& cell) {
    long long value = 0;
    const auto [end, failure] =
        std::from_chars(cell.Data.data(), cell.Data.data() + cell.Data.size(), value);
    if (cell.Null || failure != std::errc() || end != cell.Data.data() + cell.Data.size())
        throw DatabaseError("a number was expected, not '" + cell.Data + "'");
    return value;
}

long long onlyNumber(const std::vector<Row>& rows) {
    if (rows.size() != 1 || rows.front().empty())
        throw DatabaseError("one row was expected");
    return number(rows.front().front());
}

// Writes the database's own column types in place of the marks: with SQLite "@ID@" becomes
// "INTEGER PRIMARY KEY". The search starts from the front after each replacement, so a type must
// not contain its own mark, or the loop would not end.
std::string withTypes(std::string sql, const Database& db) {
    for (const auto& [mark, type] : {std::pair{std::string_view("@ID@"), db.idType()},
                                     std::pair{std::string_view("@BYTES@"), db.bytesType()}})
        for (std::size_t at; (at = sql.find(mark)) != std::string::npos;)
            sql.replace(at, mark.size(), type);
    return sql;
}

// The line stored for a game: `row` is id, score, name, level, assisted, day.
EnteredLine lineOf(Database& db, const Row& row, bool earlierRun) {
    EnteredLine line;
    line.Id = number(row[0]);
    line.Score = number(row[1]);
    line.Name = row[2].Data;
    line.Level = static_cast<int>(number(row[3]));
    line.EarlierRun = earlierRun;
    const long long assisted = number(row[4]);
    // The count is taken from the table as it stands now, so a line's rank may be lower at the
    // next asking. Assisted and unassisted entries are counted apart.
    line.Rank = 1 + onlyNumber(db.run(RankOnAll, {assisted, line.Score, line.Id}));
    if (!row[5].Null)
        line.DayRank =
            1 + onlyNumber(db.run(RankOnDay, {assisted, line.Score, line.Id, row[5].Data}));
    return line;
}

// A run without a day is stored with NULL, which no "day = ..." condition matches, so its lines
// stay off the day boards.
Value dayValue(const std::optional<std::string>& day) {
    return day ? Value(*day) : Value(nullptr);
}

} // namespace

// All new migrations and their notes share one transaction, so a failure in one leaves the schema
// at the version it had before.
void migrate(Database& db) {
    Transaction transaction(db);
    // Held before the version is read: of two servers starting together, the second then sees the
    // first one's migrations as done and does not run them again.
    db.holdMigrationLock();
    db.runScript("CREATE TABLE IF NOT EXISTS schema_migrations "
                 "(version INTEGER PRIMARY KEY, name TEXT NOT NULL)");
    const long long current = onlyNumber(db.run(MigratedVersion, {}));
    const std::span<const Migration> known = migrations();
    // The last migration is taken as the newest, and the loop below runs them as listed, so the
    // list must be in ascending order of version. With versions 1 to 3 known and 2 noted, only 3
    // runs; a new database reads 0.
    if (!known.empty() && current > known.back().Version)
        throw DatabaseError("the database's schema is version " + std::to_string(current) +
                            ", newer than this server's " + std::to_string(known.back().Version));
    for (const Migration& migration : known)
        if (migration.Version > current) {
            db.runScript(withTypes(migration.Sql, db));
            db.run(NoteMigration,
                   {static_cast<long long>(migration.Version), std::string(migration.Name)});
        }
    transaction.commit();
}

// A run without entries writes nothing and returns the default result. Otherwise the write ends
// before the lines are read back, so their ranks are counted outside the transaction.
Entered enterRun(Database& db, const NewRun& run, const std::function<void()>& midway) {
    Entered entered;
    if (run.Entries.empty())
        return entered;
    std::vector<std::pair<long long, bool>> ids; // each line's entry, and whether it was there
    {
        Transaction transaction(db);
        const std::vector<Row> inserted =
            db.run(InsertRun, {run.Hash, Bytes{run.Replay}, run.EnteredAt, dayValue(run.Day),
                               static_cast<long long>(run.Partners), run.Frames});
        // With the replay already there, the loop below inserts no entry, nothing is added and
        // RunId ends as 0.
        entered.Before = inserted.empty();
        entered.RunId = entered.Before ? 0 : onlyNumber(inserted);
        long long added = 0;
        for (const NewEntry& entry : run.Entries) {
            std::vector<Row> id;
            if (!entered.Before)
                id = db.run(InsertEntry,
                            {entered.RunId, entry.GameHash, Bytes{entry.Line}, entry.Score,
                             Bytes{entry.Name}, static_cast<long long>(entry.Level),
                             static_cast<long long>(run.Partners != 0), dayValue(run.Day),
                             run.EnteredAt});
            // No id means that the game's hash was in the table already. With three games of which
            // one is known, two are added and the run's count of lines becomes 2.
            if (!id.empty()) {
                ++added;
                if (added == 1 && midway)
                    midway();
            }
            ids.emplace_back(id.empty() ? 0 : onlyNumber(id), id.empty());
        }
        // The commit is reached only when a line was added; leaving the block without it takes
        // back the run's row as well.
        if (added > 0) {
            db.run(CountRunLines, {added, entered.RunId});
            transaction.commit();
        } else {
            entered.RunId = 0; // every game was there already: the run is not kept
        }
    }
    for (std::size_t at = 0; at < run.Entries.size(); ++at) {
        // Looked up by game and not by run, since a game entered before has its entry under
        // another run. For a new replay with game A known and game B new, A is marked EarlierRun
        // and B is not. When the replay itself was there, no line is marked, as Before tells it
        // already.
        const std::vector<Row> rows = db.run(EntryOfGame, {run.Entries[at].GameHash});
        if (!rows.empty())
            entered.Lines.push_back(lineOf(db, rows.front(), ids[at].second && !entered.Before));
    }
    return entered;
}

std::optional<Entered> enteredBefore(Database& db, const std::string& hash) {
    const std::vector<Row> run = db.run(RunOfHash, {hash});
    if (run.empty())
        return std::nullopt;
    // Only entries stored under this run are listed; games that another replay had brought first
    // are left out, unlike in enterRun's result.
    Entered entered{true, onlyNumber(run), {}};
    for (const Row& row : db.run(EntriesOfRun, {entered.RunId}))
        entered.Lines.push_back(lineOf(db, row, false));
    return entered;
}

std::vector<TableRow> topOfBoard(Database& db, const BoardQuery& query) {
    const long long assisted = query.Assisted ? 1 : 0;
    // The two statements number their parameters differently: the day comes first in TopOfDay,
    // which moves assisted and the limit one place on.
    const std::vector<Row> rows = query.Day ? db.run(TopOfDay, {*query.Day, assisted, query.Limit})
                                            : db.run(TopOfAll, {assisted, query.Limit});
    std::vector<TableRow> table;
    for (const Row& row : rows)
        table.push_back({static_cast<long long>(table.size()) + 1, number(row[1]), row[2].Data,
                         static_cast<int>(number(row[3])), row[4].Data, number(row[5])});
    return table;
}

// The insert does nothing when the day has a reading, and the stored one is then read back. If one
// server proposes 1000 and another 2000 after it, both get 1000.
long long dayClockMs(Database& db, const std::string& day, long long proposed) {
    db.run(ProposeDayClock, {day, proposed});
    return onlyNumber(db.run(DayClock, {day}));
}

// Only reads, so asking about a day without a reading does not give it one.
std::optional<long long> knownDayClockMs(Database& db, const std::string& day) {
    const std::vector<Row> rows = db.run(DayClock, {day});
    return rows.empty() ? std::nullopt : std::optional(onlyNumber(rows));
}

std::optional<std::string> storedReplay(Database& db, long long runId) {
    const std::vector<Row> rows = db.run(ReplayOfRun, {runId});
    return rows.empty() ? std::nullopt : std::optional(rows.front().front().Data);
}

} // namespace scores
