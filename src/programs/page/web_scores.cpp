#include "programs/page/web_scores.hpp"

#include <emscripten.h>

#include <cstdint>
#include <system_error>

#include "scores/client/table_replies.hpp"

#ifndef TAMBOREL_WEB_SCORES
#define TAMBOREL_WEB_SCORES ""
#endif

namespace {

// The page's ?scores=, empty when there is none.
EM_JS(int, askedTableLength, (),
      { return lengthBytesUTF8(new URLSearchParams(location.search).get('scores') || String()); });
EM_JS(void, takeAskedTable, (char* into, int size), {
    stringToUTF8(new URLSearchParams(location.search).get('scores') || String(), into, size);
});
EM_JS(bool, pageIsSecure, (), { return location.protocol == "https:"; });
EM_JS(void, tellWorldTable, (const char* url),
      { Module['tamborelWorldTable'](UTF8ToString(url)); });
EM_JS(void, tellTableNews, (const char* text),
      { Module['tamborelTableSays'](UTF8ToString(text)); });
EM_JS(void, tellScoreLineWritten, (), { Module['tamborelScoreLineWritten'](); });
EM_JS(void, tellRunEnded, (const char* replay),
      { Module['tamborelRunEnded'](UTF8ToString(replay)); });

// The server's answer to /api/today the page was loaded with (scores_page.js); status -1: none.
EM_JS(int, dayReplyStatus, (), {
    const reply = Module['tamborelDayReply'];
    return reply ? reply.status | 0 : -1;
});
EM_JS(int, dayReplyLength, (), { return lengthBytesUTF8(Module['tamborelDayReply'].body); });
EM_JS(void, takeDayReply, (char* into, int size), {
    stringToUTF8(Module['tamborelDayReply'].body, into, size);
    Module['tamborelDayReply'] = null;
});

std::string askedTable() {
    std::string text(static_cast<std::size_t>(askedTableLength()) + 1, '\0');
    takeAskedTable(text.data(), static_cast<int>(text.size()));
    text.pop_back();
    return text;
}

// What the browser's fetch needs: SCHEME://HOST:PORT, an IPv6 host in brackets.
std::string fetchUrl(const scores_client::ServerAddress& address, bool secure) {
    const bool six = address.Host.find(':') != std::string::npos;
    return (secure ? "https://" : "http://") + (six ? "[" + address.Host + "]" : address.Host) +
           ":" + address.Port;
}

// The server as the page's fetch reaches it: https://HOST[:PORT] as given (the browser speaks
// TLS to the server's proxy), HOST:PORT as the desktop reads it, over https from a page served
// so, which may fetch nothing else.
std::string tableUrl(std::string asked, std::string& problem) {
    const bool secure = asked.starts_with("https://");
    if (secure) {
        while (asked.ends_with('/'))
            asked.pop_back();
        problem = scores_client::serverAddress(asked.substr(8)).Problem;
        return asked;
    }
    const scores_client::ServerAddress address = scores_client::serverAddress(asked);
    problem = address.Problem;
    return fetchUrl(address, !asked.starts_with("http://") && pageIsSecure());
}

} // namespace

bool worldTableWanted() {
    std::string asked = askedTable();
    if (asked.empty())
        asked = TAMBOREL_WEB_SCORES;
    if (asked.empty())
        return false;
    std::string problem;
    const std::string url = tableUrl(asked, problem);
    if (!problem.empty()) {
        tellTableNews(("No world table: " + problem + ".").c_str());
        return false;
    }
    tellWorldTable(url.c_str());
    return true;
}

std::optional<long long> todaysClockOnPage() {
    const int status = dayReplyStatus();
    if (status < 0)
        return std::nullopt;
    scores_client::HttpReply reply;
    reply.Status = static_cast<unsigned>(status);
    reply.Body.assign(static_cast<std::size_t>(dayReplyLength()) + 1, '\0');
    takeDayReply(reply.Body.data(), static_cast<int>(reply.Body.size()));
    reply.Body.pop_back();
    const scores_client::DayClock day = scores_client::dayClockOf(reply);
    if (!day.Problem.empty()) {
        tellTableNews(("No game of the day: " + day.Problem + ".").c_str());
        return std::nullopt;
    }
    tellTableNews(("Today's game, " + day.Day + ": the same pieces for everyone.").c_str());
    return day.ClockMs;
}

bool ScoreLineNotes::keep(const std::filesystem::path& path) {
    const bool kept = Inner.keep(path);
    if (path.filename() != "score.txt")
        return kept;
    // The top scores make a missing score.txt empty before a line is added.
    std::error_code unknown;
    const std::uintmax_t bytes = std::filesystem::file_size(path, unknown);
    if (!unknown && bytes > 0)
        tellScoreLineWritten();
    return kept;
}

void keepRunForTable(const std::string& replay) {
    tellRunEnded(replay.c_str());
}
