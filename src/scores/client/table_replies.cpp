/*
 * Turns the server's HTTP replies into what the player reads. submitReport and dayClockOf each
 * parse the body as JSON and check it together with the status; when either check fails, both take
 * the reason from whyNot. Members missing from an answer read as null, empty or zero, so a
 * member's type is tested where a zero would mislead.
 */
#include "scores/client/table_replies.hpp"

#include <cstdio>

#include "scores/client/json_value.hpp"

namespace scores_client {

namespace {

// What a refusal or a failure says, as one line.
std::string whyNot(const HttpReply& reply, const std::optional<JsonValue>& answer) {
    if (reply.Status == 0)
        return reply.Problem;
    // The server's own words come first. Without them, a 503 with Retry-After 5 gives "the server
    // answered 503 (try again in 5 s)".
    std::string why = answer && !(*answer)["error"].Text.empty()
                          ? (*answer)["error"].Text
                          : "the server answered " + std::to_string(reply.Status);
    const std::string retry = reply.header("Retry-After");
    if (!retry.empty() && why.find("try again") == std::string::npos)
        why += " (try again in " + retry + " s)";
    return why;
}

// A name as a terminal shows it safely: no control bytes.
std::string shownName(std::string name) {
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f)
            c = '?';
    return name;
}

std::string lineText(const JsonValue& line, bool assisted) {
    char text[160];
    const std::string board =
        assisted ? "the table of runs with the computer partner" : "the all-time table";
    // %-16s pads a short name but does not cut a long one; the buffer ends the text at 159 bytes.
    // What is appended below goes to a std::string and is not cut.
    std::snprintf(text, sizeof text, "  %-16s %5lld  rank %lld on %s",
                  shownName(line["name"].Text).c_str(), line["score"].whole(), line["rank"].whole(),
                  board.c_str());
    std::string result = text;
    if (line["day_rank"].Type == JsonValue::Kind::Number)
        result += ", " + std::to_string(line["day_rank"].whole()) + " on today's";
    if (line["earlier_run"].Truth)
        result += " (entered before, from another replay of this game)";
    return result + "\n";
}

} // namespace

Report submitReport(const HttpReply& reply) {
    const std::optional<JsonValue> answer = readJson(reply.Body);
    // A body that is not JSON counts as a failure even with status 200.
    if ((reply.Status != 200 && reply.Status != 201) || !answer)
        return {false, "the world table did not take the run: " + whyNot(reply, answer) + "\n"};
    const JsonValue& json = *answer;
    Report report{true, json["before"].Truth ? "This run was on the world table already:\n"
                                             : "On the world table:\n"};
    for (const JsonValue& line : json["lines"].List)
        report.Text += lineText(line, json["assisted"].Truth);
    return report;
}

DayClock dayClockOf(const HttpReply& reply) {
    const std::optional<JsonValue> answer = readJson(reply.Body);
    DayClock clock;
    // A missing clock_ms would read as 0, which is midnight and a valid reading, so its type is
    // checked.
    if (reply.Status != 200 || !answer || (*answer)["clock_ms"].Type != JsonValue::Kind::Number) {
        clock.Problem = "no day's game from the world table: " + whyNot(reply, answer);
        return clock;
    }
    clock.Day = (*answer)["day"].Text;
    clock.ClockMs = (*answer)["clock_ms"].whole();
    // Valid readings run from 0 to 86399999. Day and ClockMs stay filled in when this fails, so a
    // caller has to look at Problem first.
    if (clock.ClockMs < 0 || clock.ClockMs >= 86400000)
        clock.Problem = "the world table's clock reading is not a time of day";
    return clock;
}

} // namespace scores_client
