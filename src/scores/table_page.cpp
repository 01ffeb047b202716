// GET /: the day's and the all-time best, plain HTML with no script, for every browser and
// screen reader.
#include "scores/store.hpp"
#include "scores/table_answers.hpp"
#include "scores/text_escapes.hpp"

namespace scores {

namespace {

// The "n" class right-aligns the number columns written by tableHtml. The dark rules must stay
// last: they weigh the same as the light ones, so the later rule wins.
constexpr const char* Style =
    "body{font-family:system-ui,sans-serif;margin:0 auto;max-width:48rem;padding:1rem;"
    "line-height:1.4;color:#111;background:#fff}"
    "table{border-collapse:collapse;width:100%;margin-bottom:1.5rem}"
    "th,td{padding:.25rem .5rem;border-bottom:1px solid #ccc;text-align:left}"
    "td.n,th.n{text-align:right;font-variant-numeric:tabular-nums}"
    "caption{text-align:left;font-weight:bold;padding:.25rem 0}"
    "a{color:#0645ad}"
    "@media (prefers-color-scheme:dark){body{color:#eee;background:#111}a{color:#8ab4f8}"
    "th,td{border-color:#444}}";

// The file's address starts with `Server`, because the game's page may be on another host, where a
// bare path would lead elsewhere.
std::string replayLink(const TableRow& row, const PageLinks& links) {
    const std::string file = links.Server + "/api/runs/" + std::to_string(row.RunId) + "/replay";
    if (links.GamePage.empty())
        return "<a href=\"" + htmlEscaped(file) + "\">replay</a>";
    // A page address that already has a query is extended with "&": "play.html" becomes
    // "play.html?replay=", and "play.html?x=1" becomes "play.html?x=1&replay=".
    const char joiner = links.GamePage.find('?') == std::string::npos ? '?' : '&';
    // The file's address is escaped for the query first, so its own reserved characters stay
    // inside the value; the finished link is then escaped for the attribute. The label names the
    // rank, since the links would otherwise all read "watch" to a screen reader.
    return "<a href=\"" + htmlEscaped(links.GamePage + joiner + "replay=" + urlEscaped(file)) +
           "\" aria-label=\"watch the run of rank " + std::to_string(row.Rank) + "\">watch</a>";
}

std::string tableHtml(const std::vector<TableRow>& rows, const std::string& caption,
                      const PageLinks& links) {
    std::string html = "<table>\n<caption>" + htmlEscaped(caption) +
                       "</caption>\n<thead><tr><th scope=\"col\" class=\"n\">Rank</th>"
                       "<th scope=\"col\" class=\"n\">Score</th><th scope=\"col\">Name</th>"
                       "<th scope=\"col\" class=\"n\">Level</th><th scope=\"col\">Date</th>"
                       "<th scope=\"col\">Replay</th></tr></thead>\n<tbody>\n";
    // The single cell spans the six columns of the header, so the span must change along with
    // them.
    if (rows.empty())
        html += "<tr><td colspan=\"6\">No run yet.</td></tr>\n";
    // The date column keeps the first ten characters of `EnteredAt`, the length of a YYYY-MM-DD
    // date; a shorter text is kept whole.
    for (const TableRow& row : rows)
        html += "<tr><td class=\"n\">" + std::to_string(row.Rank) + "</td><td class=\"n\">" +
                std::to_string(row.Score) + "</td><td>" + htmlEscaped(row.Name) +
                "</td><td class=\"n\">" + std::to_string(row.Level) + "</td><td>" +
                htmlEscaped(row.EnteredAt.substr(0, 10)) + "</td><td>" + replayLink(row, links) +
                "</td></tr>\n";
    return html + "</tbody>\n</table>\n";
}

// Without a day the tables cover all time. A DatabaseError is left to pageAnswer to catch.
std::string boardHtml(Database& db, const std::optional<std::string>& day, const PageLinks& links) {
    std::string html;
    for (const bool assisted : {false, true}) {
        const std::string kind = assisted ? "with the computer partner" : "played by people";
        // The captions below spell out the 100 that `MostRows` holds, so the two must change
        // together.
        const std::vector<TableRow> rows = topOfBoard(db, {day, assisted, MostRows});
        // The people's table comes first and is shown even when empty, with its "No run yet." row.
        if (assisted && rows.empty())
            continue; // no assisted run: no empty table for it
        html += tableHtml(rows, (day ? "Today's best 100, " : "All-time best 100, ") + kind, links);
    }
    return html;
}

} // namespace

// The page is put together in full before an answer is returned, so a query that fails halfway
// gives a plain 503 and never half a page.
Answer pageAnswer(Database* db, WallClock::time_point now, const PageLinks& links) {
    if (!db)
        return {503, "text/plain; charset=utf-8",
                "The table's database cannot be reached; try again later.\n", BusyRetrySeconds};
    try {
        // The day is worked out once, so the heading, the clock and the day's tables agree.
        const std::string day = dayOf(now);
        const long long clock = dayClockMs(*db, day, proposedDayClockMs());
        // The style goes in unescaped because it is a constant of this file. Each section takes
        // its accessible name from its heading's id, so the ids and the aria-labelledby values
        // must match.
        std::string html =
            "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
            "<title>Tamborel: the world table</title>\n<style>" +
            std::string(Style) +
            "</style>\n</head>\n<body>\n<main>\n<h1>Tamborel: the world table</h1>\n"
            "<p>Every score here was played again by this server from the run's replay, with "
            "the game's own rules: the table holds what the game wrote, never a number a "
            "player sent.</p>\n<section aria-labelledby=\"today\">\n<h2 id=\"today\">Today's "
            "game, " +
            day +
            "</h2>\n<p>Everyone plays today's game with the same pieces: it starts from the "
            "clock reading " +
            clockText(clock) + " (<code>tamborel --today</code> plays it).</p>\n" +
            boardHtml(*db, day, links) +
            "</section>\n<section aria-labelledby=\"all\">\n<h2 id=\"all\">All time</h2>\n"
            "<p>These runs chose their own pieces: each started from the clock of the machine "
            "it was played on.</p>\n" +
            boardHtml(*db, std::nullopt, links) + "</section>\n</main>\n</body>\n</html>\n";
        return {200, "text/html; charset=utf-8", std::move(html), 0};
    } catch (const DatabaseError&) {
        return {503, "text/plain; charset=utf-8",
                "The table's database cannot be reached; try again later.\n", BusyRetrySeconds};
    }
}

} // namespace scores
