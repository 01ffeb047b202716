/*
 * Tests the score server from outside: recorded runs are posted over HTTP, and the answers,
 * tables, page and stored rows are checked. The fixture gives each test a database place, and
 * start launches a server on it, so two servers started one after the other in a test share their
 * data. recordRun supplies both the replay to send and the lines the server should arrive at by
 * its own playback. The whole suite runs once for each kind of database.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "around/replay/replay_files.hpp"
#include "around/replay/replay_text.hpp"
#include "scores/client/json_value.hpp"
#include "scores/database.hpp"
#include "scores/database_places.hpp"
#include "scores/recorded_run.hpp"
#include "scores/scores_process.hpp"

namespace {

using scores_client::HttpReply;
using scores_client::JsonValue;
using scores_client::readJson;

// An unreadable body fails the test but still gives an empty value, so the lookups after it can go
// on and report too.
JsonValue jsonOf(const HttpReply& reply) {
    std::optional<JsonValue> value = readJson(reply.Body);
    EXPECT_TRUE(value) << reply.Status << " " << reply.Problem << ": " << reply.Body;
    return value.value_or(JsonValue{});
}

// The lines an answer to a run names, as score.txt holds them.
std::vector<std::string> linesOf(const JsonValue& answer) {
    std::vector<std::string> lines;
    // Adding 100000 and cutting the first digit pads to five places: a score of 9 gives 199990 and
    // then 99990, and 99995 gives 100004 and then 00004.
    for (const JsonValue& line : answer["lines"].List)
        lines.push_back(std::to_string(100000 + 99999 - line["score"].whole()).substr(1) +
                        line["name"].Text);
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Tests that need different runs vary the clock or the length here as well as the names.
RecordedRun aRun(std::vector<std::string> names, double startOfDay = 10 * 3600 + 0.25,
                 long playFrames = 900) {
    RunPlan plan;
    plan.Names = std::move(names);
    plan.StartOfDay = startOfDay;
    plan.PlayFrames = playFrames;
    return recordRun(plan);
}

// The parameter is the kind of database. Servers are locals of the test body, so they are stopped
// before Place is destroyed.
class ServerTest : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        Place = makeDatabasePlace(GetParam());
        ASSERT_TRUE(Place);
    }

    // Puts the database first and the test's own arguments after it. A failed start does not end
    // the test here, because a function that returns a value cannot use the fatal assertions.
    std::unique_ptr<ScoresProcess> start(std::vector<std::string> arguments = {}) {
        arguments.insert(arguments.begin(), {"--db", Place->where()});
        auto server = std::make_unique<ScoresProcess>(arguments);
        EXPECT_TRUE(server->running());
        return server;
    }

    // Every run has the lines it says it brought, and every line its run.
    void expectWholeEntries() {
        // Counts runs whose stored number of lines differs from their entries, and runs with no
        // lines at all; a run stored without its entries would show up here.
        static constexpr scores::Statement Halves{
            "halves", "SELECT COUNT(*) FROM runs r WHERE r.lines <> "
                      "(SELECT COUNT(*) FROM entries e WHERE e.run_id = r.id) OR r.lines = 0"};
        // The other direction: entries whose run is not there.
        static constexpr scores::Statement Orphans{
            "orphans", "SELECT COUNT(*) FROM entries WHERE run_id NOT IN (SELECT id FROM runs)"};
        std::string problem;
        // Opens the database directly, so the check does not rely on the server's answers and
        // works when no server is running.
        const std::unique_ptr<scores::Database> db = scores::openDatabase(Place->where(), problem);
        ASSERT_TRUE(db) << problem;
        EXPECT_EQ(db->run(Halves, {}).at(0).at(0).Data, "0");
        EXPECT_EQ(db->run(Orphans, {}).at(0).at(0).Data, "0");
    }

    std::unique_ptr<DatabasePlace> Place;
};

TEST_P(ServerTest, ARealRunIsEnteredWithThePlaybacksScoreOnceAndShown) {
    const RecordedRun run = aRun({"Ann", "Bob"});
    const auto server = start();
    const HttpReply first = server->post("/api/runs", run.Replay);
    ASSERT_EQ(first.Status, 201u) << first.Problem << first.Body;
    const JsonValue entered = jsonOf(first);
    EXPECT_TRUE(entered["entered"].Truth);
    EXPECT_EQ(linesOf(entered), run.Lines);
    // Sorted because the answer need not list the better game first. With two lines in a new
    // database, the ranks can only be 1 and 2.
    std::vector<long long> ranks;
    for (const JsonValue& line : entered["lines"].List)
        ranks.push_back(line["rank"].whole());
    std::sort(ranks.begin(), ranks.end());
    EXPECT_EQ(ranks, (std::vector<long long>{1, 2}));
    // No page origin was given at the start, so no browser permission may be sent.
    EXPECT_EQ(first.header("Access-Control-Allow-Origin"), "");

    // The same bytes again: 200 instead of 201, the same lines, and the two rows below show that
    // nothing was added.
    const HttpReply again = server->post("/api/runs", run.Replay);
    EXPECT_EQ(again.Status, 200u);
    EXPECT_TRUE(jsonOf(again)["before"].Truth);
    EXPECT_EQ(linesOf(jsonOf(again)), run.Lines);

    const JsonValue top = jsonOf(server->get("/api/top?board=all&limit=10"));
    ASSERT_EQ(top["rows"].List.size(), 2u);
    EXPECT_GE(top["rows"].List[0]["score"].whole(), top["rows"].List[1]["score"].whole());
    EXPECT_EQ(top["rows"].List[0]["level"].whole(), 1);
    const std::string replayPath = top["rows"].List[0]["replay"].Text;
    // The replay must come back byte for byte, since viewers play it again from this address.
    EXPECT_EQ(server->get(replayPath).Body, run.Replay);
    // The run starts its clock at 36000250 ms, which is not the clock the server gives out for the
    // day.
    EXPECT_TRUE(jsonOf(server->get("/api/top?board=today"))["rows"].List.empty());

    const HttpReply page = server->get("/");
    EXPECT_EQ(page.Status, 200u);
    EXPECT_NE(page.Body.find("<td>Ann</td>"), std::string::npos);
    EXPECT_NE(page.Body.find("<td>Bob</td>"), std::string::npos);
    EXPECT_NE(page.Body.find(replayPath), std::string::npos);
    EXPECT_EQ(page.Body.find("<script"), std::string::npos);
    EXPECT_EQ(page.header("Content-Type"), "text/html; charset=utf-8");
    expectWholeEntries();
}

TEST_P(ServerTest, WhatIsNotARunOrNotAskedRightIsAnsweredWithASentence) {
    const auto server = start({"--replay-mib", "1", "--game-page", "https://play.example/"});
    // Each row is one request with the status and a part of the sentence expected. The errors are
    // JSON even for unknown addresses and wrong methods, so one loop can read them.
    const struct {
        const char* Method;
        const char* Target;
        std::string Body;
        unsigned Status;
        const char* Sentence;
    } cases[] = {
        {"POST", "/api/runs", "hello\n", 422, "not a replay file"},
        {"POST", "/api/runs", std::string((1 << 20) + 10, 'x'), 413, "larger than the 1 MiB"},
        {"GET", "/api/runs", "", 405, "POST"},
        {"DELETE", "/", "", 405, "only GET"},
        {"GET", "/nothing", "", 404, "nothing at /nothing"},
        {"GET", "/api/top?limit=1000", "", 400, "limit"},
        {"GET", "/api/top?board=week", "", 400, "board"},
        {"GET", "/api/runs/77/replay", "", 404, "no such run"},
        {"GET", "/api/runs/x/replay", "", 404, "no such run"},
    };
    for (const auto& c : cases) {
        const HttpReply reply =
            scores_client::httpRequest(server->address(), c.Method, c.Target, c.Body, 60);
        EXPECT_EQ(reply.Status, c.Status) << c.Method << " " << c.Target << ": " << reply.Problem;
        EXPECT_NE(jsonOf(reply)["error"].Text.find(c.Sentence), std::string::npos)
            << c.Method << " " << c.Target << ": " << reply.Body;
    }
    const JsonValue today = jsonOf(server->get("/api/today"));
    EXPECT_EQ(today["day"].Text.size(), 10u);
    EXPECT_GE(today["clock_ms"].Number, 0);
    // A day has 24 * 3600 * 1000 = 86400000 ms, so the last clock possible is one less.
    EXPECT_LT(today["clock_ms"].Number, 86400000);
    // The clock belongs to the day and not to the moment of asking; otherwise two players could
    // not be given the same game.
    EXPECT_EQ(jsonOf(server->get("/api/today"))["clock_ms"].Number, today["clock_ms"].Number);
}

TEST_P(ServerTest, ANameIsShownAsTextAndWatchOpensTheGamesPage) {
    // The name is typed into the game key by key, so the markup reaches the server the way a
    // player could send it.
    const RecordedRun run = aRun({"<script>x&"});
    ASSERT_EQ(run.Lines.size(), 1u);
    const auto server = start({"--game-page", "https://play.example/tamborel/", "--public-url",
                               "https://scores.example/"});
    ASSERT_EQ(server->post("/api/runs", run.Replay).Status, 201u);
    const std::string page = server->get("/").Body;
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_NE(page.find("<td>&lt;script&gt;x&amp;</td>"), std::string::npos) << page;
    // The replay's address travels inside another address, so its colon and slashes are
    // percent-encoded. It ends in run 1, the first in a new database, and the slash closing
    // --public-url is not doubled.
    EXPECT_NE(page.find("href=\"https://play.example/tamborel/?replay=https%3A%2F%2Fscores.example"
                        "%2Fapi%2Fruns%2F1%2Freplay\""),
              std::string::npos)
        << page;
    // JSON carries the name as typed; escaping is the page's business, and doing it before storing
    // would show up here.
    EXPECT_EQ(jsonOf(server->get("/api/top"))["rows"].List.at(0)["name"].Text, "<script>x&");
}

TEST_P(ServerTest, OnlyThePagesOriginMayCallFromABrowser) {
    const auto server = start({"--page-origin", "https://play.example"});
    const HttpReply own = server->get("/api/today", {{"Origin", "https://play.example"}});
    EXPECT_EQ(own.header("Access-Control-Allow-Origin"), "https://play.example");
    // Another origin is still answered, but without the header a browser keeps the answer from the
    // page that asked.
    const HttpReply other = server->get("/api/today", {{"Origin", "https://elsewhere.example"}});
    EXPECT_EQ(other.Status, 200u);
    EXPECT_EQ(other.header("Access-Control-Allow-Origin"), "");
    // The question a browser asks by itself before some cross-origin requests; it must be answered
    // without a run being sent.
    const HttpReply ask = scores_client::httpRequest(
        server->address(), "OPTIONS", "/api/runs", "", 60,
        {{"Origin", "https://play.example"}, {"Access-Control-Request-Method", "POST"}});
    EXPECT_EQ(ask.Status, 204u);
    EXPECT_NE(ask.header("Access-Control-Allow-Methods").find("POST"), std::string::npos);
}

TEST_P(ServerTest, TooManyRunsAreTurnedAwayWithWhenToTryAgain) {
    {
        // Bodies that are no replay count as well: two get 422 and the third gets 429. The block
        // stops this server before the next one starts on the same database.
        const auto server = start({"--runs-per-minute", "2"});
        EXPECT_EQ(server->post("/api/runs", "x").Status, 422u);
        EXPECT_EQ(server->post("/api/runs", "x").Status, 422u);
        const HttpReply third = server->post("/api/runs", "x");
        EXPECT_EQ(third.Status, 429u);
        EXPECT_GE(std::stoi(third.header("Retry-After")), 1);
        EXPECT_EQ(server->get("/api/today").Status, 200u) << "reading is not limited";
    }
    // With no room to queue, even a good run sent to an idle server is turned away, which makes
    // the busy answer certain without any timing.
    const auto busy = start({"--queue", "0"});
    const HttpReply refused = busy->post("/api/runs", aRun({"Ann"}).Replay);
    EXPECT_EQ(refused.Status, 503u);
    EXPECT_EQ(jsonOf(refused)["error"].Text, "busy, try again in a few seconds.");
    EXPECT_EQ(refused.header("Retry-After"), "5");
}

// Ten runs sent five times each, all at once: each entered once, whatever the order.
TEST_P(ServerTest, FiftyRunsAtOnceAreEachEnteredOnce) {
    // Names, clocks and lengths all differ, from 300 to 570 frames of play, so no two of the ten
    // count as the same run.
    std::vector<RecordedRun> runs;
    for (int i = 0; i < 10; ++i)
        runs.push_back(aRun({"P" + std::to_string(i)}, 10 * 3600 + 17.0 * i, 300 + 30 * i));
    // The fifty requests come from one address, so the limits per minute and per address are
    // raised above fifty, and the queue has room for them.
    const auto server = start({"--playbacks", "4", "--queue", "64", "--runs-per-minute", "1000",
                               "--connections-per-address", "100"});
    std::atomic<int> created = 0, before = 0, other = 0;
    std::vector<std::thread> senders;
    // The thread needs its own copy of i, which the loop goes on changing. Senders 3, 13, 23, 33
    // and 43 all send run 3, and only one of them may get 201.
    for (int i = 0; i < 50; ++i)
        senders.emplace_back([&, i] {
            // A busy answer is followed: a client tries again, at most a few times.
            for (int attempt = 0; attempt < 20; ++attempt) {
                const HttpReply reply = server->post("/api/runs", runs[i % 10].Replay);
                // Only a busy answer is tried again. Any other ends the sender after adding to one
                // counter, and a failed connection counts as other.
                if (reply.Status == 503)
                    continue;
                (reply.Status == 201 ? created : reply.Status == 200 ? before : other)++;
                return;
            }
            // Reached only after twenty busy answers in a row.
            ++other;
        });
    for (std::thread& sender : senders)
        sender.join();
    EXPECT_EQ(created, 10);
    EXPECT_EQ(before, 40);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(jsonOf(server->get("/api/top"))["rows"].List.size(), 10u);
    expectWholeEntries();
}

// Killed with runs under way: what is there is whole, and the runs can be sent again.
TEST_P(ServerTest, AServerKilledWhileEnteringLeavesNoHalfEntry) {
    // Two games to a run, so that a run stored with just one of its entries would be noticed.
    std::vector<RecordedRun> runs;
    for (int i = 0; i < 8; ++i)
        runs.push_back(aRun({"K" + std::to_string(i), "L" + std::to_string(i)}, 9 * 3600 + 13.0 * i,
                            200 + 20 * i));
    {
        const auto server = start({"--playbacks", "4", "--queue", "16"});
        std::atomic<int> answered = 0;
        std::vector<std::thread> senders;
        // run refers to an element of runs, which outlives the threads, so capturing it by
        // reference stays good after the loop moves on.
        for (const RecordedRun& run : runs)
            senders.emplace_back([&] {
                // Status 0 means no answer came, which is what the senders cut off by the kill are
                // expected to get.
                if (server->post("/api/runs", run.Replay).Status != 0)
                    ++answered;
            });
        // Waits for the first answer, at most 600 * 10 ms = 6 seconds, so that the kill falls
        // while other runs are probably still being played or entered.
        for (int tenth = 0; tenth < 600 && answered == 0; ++tenth)
            ::usleep(10000);
        // kill changes only Pid while the senders read only Port, so they can still be posting.
        // They are joined before the block destroys the server.
        server->kill();
        for (std::thread& sender : senders)
            sender.join();
    }
    // Checked before another server opens the database, so that nothing a new start does can hide
    // a half entry.
    expectWholeEntries();
    const auto again = start({"--runs-per-minute", "100"});
    for (const RecordedRun& run : runs) {
        const HttpReply reply = again->post("/api/runs", run.Replay);
        // 201 for a run that was lost, 200 for one stored before the kill, even if its sender
        // never heard so.
        EXPECT_TRUE(reply.Status == 201 || reply.Status == 200) << reply.Body;
        EXPECT_EQ(linesOf(jsonOf(reply)), run.Lines);
    }
    // Eight runs of two games: 16 lines, none missing and none doubled.
    EXPECT_EQ(jsonOf(again->get("/api/top"))["rows"].List.size(), 16u);
    expectWholeEntries();
}

TEST_P(ServerTest, TheDaysGameIsOnTheDaysBoardAndAChangedClockIsNot) {
    const auto server = start();
    const JsonValue today = jsonOf(server->get("/api/today"));
    // The server speaks in milliseconds, the plan in seconds.
    const double clock = today["clock_ms"].Number / 1000.0;
    const RecordedRun day = aRun({"Day"}, clock, 400);
    const HttpReply entered = server->post("/api/runs", day.Replay);
    ASSERT_EQ(entered.Status, 201u) << entered.Body;
    EXPECT_EQ(jsonOf(entered)["day"].Text, today["day"].Text);
    EXPECT_EQ(jsonOf(entered)["lines"].List.at(0)["day_rank"].whole(), 1);

    ReplayReading forged = readReplayText(aRun({"Fake"}, clock, 500).Replay, gameVersion());
    ASSERT_EQ(forged.Error, "");
    // One second off the day's clock. The run still plays and is entered, but it must lose its
    // claim to the day, so day and day_rank are null and not some other value.
    forged.Run.Clock[0].OffsetMs += 1000;
    const HttpReply moved = server->post("/api/runs", replayText(forged.Run));
    ASSERT_EQ(moved.Status, 201u) << moved.Body;
    EXPECT_EQ(jsonOf(moved)["day"].Type, JsonValue::Kind::Null);
    EXPECT_EQ(jsonOf(moved)["lines"].List.at(0)["day_rank"].Type, JsonValue::Kind::Null);

    const JsonValue board = jsonOf(server->get("/api/top?board=today"));
    ASSERT_EQ(board["rows"].List.size(), 1u);
    EXPECT_EQ(board["rows"].List[0]["name"].Text, "Day");
    // Both runs count for all time; only the day's board leaves the changed one out.
    EXPECT_EQ(jsonOf(server->get("/api/top?board=all"))["rows"].List.size(), 2u);
}

// The replay says which colours the computer played; those runs have a board of their own.
TEST_P(ServerTest, RunsWithTheComputerPartnerAreMarkedAndListedApart) {
    const auto server = start();
    ReplayReading assisted = readReplayText(aRun({"Bot"}).Replay, gameVersion());
    ASSERT_EQ(assisted.Error, "");
    // Set on the finished recording, so the keys are those of an ordinary run and only the mark
    // decides the board.
    assisted.Run.ComputerColours = ComputerPurple;
    const HttpReply entered = server->post("/api/runs", replayText(assisted.Run));
    ASSERT_EQ(entered.Status, 201u) << entered.Body;
    EXPECT_TRUE(jsonOf(entered)["assisted"].Truth);
    ASSERT_EQ(server->post("/api/runs", aRun({"Ann"}, 11 * 3600.5).Replay).Status, 201u);
    // Without assisted=1 the table leaves marked runs out, so each board shows exactly one of the
    // two.
    const JsonValue people = jsonOf(server->get("/api/top"));
    ASSERT_EQ(people["rows"].List.size(), 1u);
    EXPECT_EQ(people["rows"].List[0]["name"].Text, "Ann");
    const JsonValue computer = jsonOf(server->get("/api/top?assisted=1"));
    ASSERT_EQ(computer["rows"].List.size(), 1u);
    EXPECT_EQ(computer["rows"].List[0]["name"].Text, "Bot");
    EXPECT_NE(server->get("/").Body.find("with the computer partner</caption>"), std::string::npos);
}

// The desktop game's --submit sends a replay file and prints the ranks its lines reached.
TEST_P(ServerTest, TheGameSendsARunAndShowsItsRank) {
    const RecordedRun run = aRun({"Ann", "Bob"});
    const TemporaryDirectory files;
    const std::filesystem::path replay = files.Path / "run.replay";
    // Binary mode keeps the bytes as recorded.
    FILE* file = std::fopen(replay.c_str(), "wb");
    ASSERT_TRUE(file);
    std::fwrite(run.Replay.data(), 1, run.Replay.size(), file);
    std::fclose(file);
    const auto server = start();
    // Takes the port so that the same command can be aimed at the server and later at a port where
    // nobody answers. popen reads standard output only, hence 2>&1 to catch the error sentences
    // too.
    const auto sendTo = [&](int port) {
        const std::string command = std::string(TAMBOREL_GAME_PROGRAM) +
                                    " --submit http://127.0.0.1:" + std::to_string(port) + "/ '" +
                                    replay.string() + "' 2>&1";
        std::string output;
        FILE* out = ::popen(command.c_str(), "r");
        // c is an int because a char could not tell EOF from a byte of the text.
        for (int c; out && (c = std::fgetc(out)) != EOF;)
            output += static_cast<char>(c);
        const int status = out ? ::pclose(out) : -1;
        return std::pair{status, output};
    };
    const auto send = [&] { return sendTo(server->Port); };
    const auto [status, output] = send();
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("On the world table:"), std::string::npos) << output;
    EXPECT_NE(output.find("rank 1 on the all-time table"), std::string::npos) << output;
    EXPECT_NE(output.find("rank 2 on the all-time table"), std::string::npos) << output;
    EXPECT_NE(output.find("Bob"), std::string::npos) << output;
    // Sending a run twice is no error for the player: the status stays 0 and only the sentence
    // differs.
    const auto [againStatus, again] = send();
    EXPECT_EQ(againStatus, 0);
    EXPECT_NE(again.find("on the world table already"), std::string::npos) << again;
    server->stop();
    // A port held bound but not listening, so that no other test's server can take it meanwhile.
    const int held = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays zero, so bind picks a free one and getsockname tells which.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(held, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::getsockname(held, reinterpret_cast<sockaddr*>(&address), &length), 0);
    // Must come before the close: while the socket is bound without listening, connections to its
    // port are refused.
    const auto [goneStatus, gone] = sendTo(ntohs(address.sin_port));
    ::close(held);
    EXPECT_NE(goneStatus, 0);
    EXPECT_NE(gone.find("did not take the run: cannot reach"), std::string::npos) << gone;
}

// The parameter also ends the test's name, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Databases, ServerTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

} // namespace
