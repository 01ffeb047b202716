/*
 * Takes a replay from its raw bytes to the HTTP answer. submitRun reads it, looks its hash up,
 * plays it back and enters the lines the playback produced, and a failed step ends the request
 * with an error answer. The cheap checks come before the playback. dayPlayed finds the day's board
 * the run belongs to, and enteredJson writes the same form of answer for a new run and for a known
 * one.
 */
#include "scores/submission.hpp"

#include "scores/store.hpp"
#include "scores/text_escapes.hpp"

namespace scores {

namespace {

constexpr const char* Unreachable = "the table's database cannot be reached; try again later.";

std::string optionalNumber(const std::optional<long long>& value) {
    return value ? std::to_string(*value) : "null";
}

std::string enteredJson(const Entered& entered, const ReadRun& run,
                        const std::optional<std::string>& day) {
    std::string body = "{\"entered\": " + std::string(entered.Before ? "false" : "true") +
                       ", \"before\": " + (entered.Before ? "true" : "false") +
                       ", \"run\": " + std::to_string(entered.RunId) +
                       ", \"assisted\": " + (run.Partners ? "true" : "false") +
                       ", \"day\": " + (day ? "\"" + *day + "\"" : "null") + ", \"lines\": [";
    for (std::size_t at = 0; at < entered.Lines.size(); ++at) {
        const EnteredLine& line = entered.Lines[at];
        // The name is escaped because quotes or control characters in it would break the JSON; a
        // missing day rank is written as null.
        body += std::string(at ? ", " : "") + "{\"score\": " + std::to_string(line.Score) +
                ", \"name\": \"" + jsonEscaped(line.Name) +
                "\", \"level\": " + std::to_string(line.Level) +
                ", \"rank\": " + std::to_string(line.Rank) +
                ", \"day_rank\": " + optionalNumber(line.DayRank) +
                ", \"earlier_run\": " + (line.EarlierRun ? "true" : "false") + "}";
    }
    return body + "]}\n";
}

// The day whose game the run played: today's clock reading, or yesterday's for a run that
// went on past midnight.
std::optional<std::string> dayPlayed(Database& db, const ReadRun& run, WallClock::time_point now) {
    if (!run.DayClockMs)
        return std::nullopt;
    const std::string today = dayOf(now);
    // Gives today a reading when it has none yet, so this comparison can write to the database.
    if (dayClockMs(db, today, proposedDayClockMs()) == *run.DayClockMs)
        return today;
    const std::string yesterday = dayOf(now - std::chrono::hours(24));
    // Yesterday is only looked up, as a day gone by must not get a reading now. A missing one is
    // an empty optional, which never equals the run's reading.
    if (knownDayClockMs(db, yesterday) == run.DayClockMs)
        return yesterday;
    return std::nullopt;
}

} // namespace

// The replay is read before the database is needed, so an unreadable one gets 422 even when `db`
// is null.
Answer submitRun(Database* db, std::string_view replay, const PlaybackLimits& limits,
                 const std::atomic<bool>* stop, WallClock::time_point now) {
    const ReadRun run = readRun(replay, limits);
    if (!run.Error.empty())
        return errorAnswer(422, run.Error);
    if (!db)
        return errorAnswer(503, Unreachable, BusyRetrySeconds);
    try {
        // A known replay is answered without a second playback. Its day is not worked out here, so
        // the answer's "day" is null.
        if (const std::optional<Entered> before = enteredBefore(*db, run.Hash))
            return {200, "application/json", enteredJson(*before, run, std::nullopt), 0};
        const CheckedRun checked = playRun(run, limits, stop);
        // With `stop` set the refusal is no verdict on the replay, so the answer is 503 with a
        // time to try again; otherwise 422 is final.
        if (checked.Refused)
            return errorAnswer(stop && stop->load() ? 503 : 422, checked.Error,
                               stop && stop->load() ? BusyRetrySeconds : 0);
        if (checked.Entries.empty())
            return errorAnswer(422, "the run added no line to score.txt: a line is written when "
                                    "a game ends and its player's name is typed.");
        // The timestamp and the day both come from the same `now`, so they cannot fall on two
        // sides of midnight.
        NewRun entry{
            run.Hash,       run.Text, timestampOf(now), dayPlayed(*db, run, now), run.Partners,
            run.Run.Frames, {}};
        for (const ScoreEntry& line : checked.Entries)
            entry.Entries.push_back({line.Line, line.Score, line.Name, line.Level, line.GameHash});
        const Entered entered = enterRun(*db, entry);
        // The same replay may have been entered by another request during this playback; enterRun
        // then reports Before, and the answer is 200 instead of 201.
        return {entered.Before ? 200u : 201u, "application/json",
                enteredJson(entered, run, entry.Day), 0};
    } catch (const DatabaseError&) {
        return errorAnswer(503, Unreachable, BusyRetrySeconds);
    }
}

} // namespace scores
