/*
 * Answers read requests for the score table: the best rows of a board, the day's clock and a
 * stored replay. Text from the request is checked before the database is looked at, so a malformed
 * value gets its 400 or 404 even when there is no connection. Rows and clock are then written as
 * JSON by hand. A missing database and a DatabaseError thrown during a query both end in the same
 * 503.
 */
#include "scores/table_answers.hpp"

#include <charconv>
#include <limits>

#include "scores/store.hpp"
#include "scores/text_escapes.hpp"

namespace scores {

namespace {

constexpr const char* Unreachable = "the table's database cannot be reached; try again later.";

// The whole text has to be a number in range: "20x" stops at the x and fails, and digits too many
// for a long long fail as well. On failure `value` may already be changed, so callers must not use
// it.
bool readCount(const std::string& text, long long lowest, long long highest, long long& value) {
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    return failure == std::errc() && end == text.data() + text.size() && value >= lowest &&
           value <= highest;
}

// No rows give "[]". The comma goes in front of a row, and only once `body` holds an earlier one.
std::string rowsJson(const std::vector<TableRow>& rows) {
    std::string body;
    for (const TableRow& row : rows)
        body += std::string(body.empty() ? "" : ", ") + "{\"rank\": " + std::to_string(row.Rank) +
                ", \"score\": " + std::to_string(row.Score) + ", \"name\": \"" +
                jsonEscaped(row.Name) + "\", \"level\": " + std::to_string(row.Level) +
                ", \"date\": \"" + jsonEscaped(row.EnteredAt) +
                "\", \"run\": " + std::to_string(row.RunId) + ", \"replay\": \"/api/runs/" +
                std::to_string(row.RunId) + "/replay\"}";
    return "[" + body + "]";
}

} // namespace

// The first match wins, and the "=" is part of the match, so "limits=5" does not answer for
// "limit". In "board=today&limit=5" the first pair ends at 11, the next starts at 12 and gives
// "5".
std::string queryValue(const std::string& query, const std::string& name) {
    for (std::size_t at = 0; at <= query.size();) {
        std::size_t end = query.find('&', at);
        if (end == std::string::npos)
            end = query.size();
        const std::string pair = query.substr(at, end - at);
        if (pair.starts_with(name + "="))
            return pair.substr(name.size() + 1);
        at = end + 1;
    }
    return {};
}

Answer topAnswer(Database* db, const std::string& query, WallClock::time_point now) {
    const std::string board = queryValue(query, "board");
    const std::string limitText = queryValue(query, "limit");
    const std::string assistedText = queryValue(query, "assisted");
    // Stands when no limit is given, because readCount is skipped for an empty text.
    long long limit = MostRows;
    if (board != "today" && board != "all" && !board.empty())
        return errorAnswer(400, "board is today or all.");
    if (!limitText.empty() && !readCount(limitText, 1, MostRows, limit))
        return errorAnswer(400, "limit is a number from 1 to 100.");
    if (assistedText != "0" && assistedText != "1" && !assistedText.empty())
        return errorAnswer(400, "assisted is 0 or 1.");
    if (!db)
        return errorAnswer(503, Unreachable, BusyRetrySeconds);
    BoardQuery asked;
    // Without a day the query covers all time, so an empty `board` means "all".
    if (board == "today")
        asked.Day = dayOf(now);
    asked.Assisted = assistedText == "1";
    asked.Limit = limit;
    try {
        const std::vector<TableRow> rows = topOfBoard(*db, asked);
        return {200, "application/json",
                "{\"board\": \"" + std::string(asked.Day ? "today" : "all") +
                    "\", \"day\": " + (asked.Day ? "\"" + *asked.Day + "\"" : "null") +
                    ", \"assisted\": " + (asked.Assisted ? "true" : "false") +
                    ", \"rows\": " + rowsJson(rows) + "}\n",
                0};
    } catch (const DatabaseError&) {
        return errorAnswer(503, Unreachable, BusyRetrySeconds);
    }
}

Answer todayAnswer(Database* db, WallClock::time_point now) {
    if (!db)
        return errorAnswer(503, Unreachable, BusyRetrySeconds);
    try {
        const std::string day = dayOf(now);
        // The proposal is only an argument: the clock shown is the one dayClockMs returns, as on
        // the page.
        const long long clock = dayClockMs(*db, day, proposedDayClockMs());
        return {200, "application/json",
                "{\"day\": \"" + day + "\", \"clock_ms\": " + std::to_string(clock) +
                    ", \"clock\": \"" + clockText(clock) + "\"}\n",
                0};
    } catch (const DatabaseError&) {
        return errorAnswer(503, Unreachable, BusyRetrySeconds);
    }
}

Answer replayAnswer(Database* db, const std::string& id) {
    long long run = 0;
    // An id that is no positive number gets the same 404 as a run that is not stored.
    if (!readCount(id, 1, std::numeric_limits<long long>::max(), run))
        return errorAnswer(404, "there is no such run.");
    if (!db)
        return errorAnswer(503, Unreachable, BusyRetrySeconds);
    try {
        std::optional<std::string> replay = storedReplay(*db, run);
        if (!replay)
            return errorAnswer(404, "there is no such run.");
        return {200, "text/plain; charset=us-ascii", std::move(*replay), 0};
    } catch (const DatabaseError&) {
        return errorAnswer(503, Unreachable, BusyRetrySeconds);
    }
}

} // namespace scores
