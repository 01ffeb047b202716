// Two servers on one database, as several machines share one PostgreSQL: they keep nothing of
// their own, so each run is entered once whichever is sent it, and both show the same tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "scores/client/json_value.hpp"
#include "scores/database.hpp"
#include "scores/database_places.hpp"
#include "scores/recorded_run.hpp"
#include "scores/scores_process.hpp"

namespace {

using scores_client::HttpReply;
using scores_client::JsonValue;
using scores_client::readJson;

// Every server behind one address is told that address, which its page's links name.
const std::vector<std::string> Settings = {"--public-url",
                                           "https://scores.example/",
                                           "--playbacks",
                                           "4",
                                           "--queue",
                                           "64",
                                           "--runs-per-minute",
                                           "1000",
                                           "--connections-per-address",
                                           "100"};

std::string countOf(const std::string& where, const scores::Statement& statement) {
    std::string problem;
    const std::unique_ptr<scores::Database> db = scores::openDatabase(where, problem);
    EXPECT_TRUE(db) << problem;
    return db ? db->run(statement, {}).at(0).at(0).Data : "";
}

// What each sender got back: the status, and the lines the answer names as score.txt holds them.
struct Answer {
    unsigned Status = 0;
    std::vector<std::string> Lines;
};

Answer answerOf(const HttpReply& reply) {
    Answer answer{reply.Status, {}};
    const std::optional<JsonValue> value = readJson(reply.Body);
    if (!value)
        return answer;
    for (const JsonValue& line : (*value)["lines"].List)
        answer.Lines.push_back(std::to_string(100000 + 99999 - line["score"].whole()).substr(1) +
                               line["name"].Text);
    std::sort(answer.Lines.begin(), answer.Lines.end());
    return answer;
}

// Sends the run to the server, following "busy" a few times as a client does.
Answer send(const ScoresProcess& server, const std::string& replay) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        const HttpReply reply = server.post("/api/runs", replay);
        if (reply.Status != 503)
            return answerOf(reply);
    }
    return {};
}

// HAProxy with the repository's deploy/haproxy-scores.cfg, its ports changed to the test's and
// its limit of runs a minute to `runsPerMinute`; stopped at the end.
class Balancer {
  public:
    Balancer(unsigned short front, unsigned short a, unsigned short b, int runsPerMinute) {
        std::ifstream file(std::string(TAMBOREL_SOURCE_DIR) + "/deploy/haproxy-scores.cfg");
        std::stringstream text;
        text << file.rdbuf();
        std::string config = text.str();
        for (const auto& [old, now] : {std::pair<std::string, std::string>{
                                           "bind :7422", "bind 127.0.0.1:" + std::to_string(front)},
                                       {"127.0.0.1:7423", "127.0.0.1:" + std::to_string(a)},
                                       {"127.0.0.1:7424", "127.0.0.1:" + std::to_string(b)},
                                       {"gt 6 }", "gt " + std::to_string(runsPerMinute) + " }"}}) {
            const std::size_t at = config.find(old);
            if (at == std::string::npos) {
                ADD_FAILURE() << "deploy/haproxy-scores.cfg has no '" << old << "'";
                return;
            }
            config.replace(at, old.size(), now);
        }
        const std::string path = (Directory.Path / "haproxy.cfg").string();
        std::ofstream(path) << config;
        std::fflush(nullptr);
        Pid = ::fork();
        if (Pid == 0) {
            ::execl("/usr/sbin/haproxy", "haproxy", "-db", "-q", "-f", path.c_str(), nullptr);
            ::_exit(127);
        }
    }
    ~Balancer() {
        if (Pid <= 0)
            return;
        ::kill(Pid, SIGTERM);
        int status = 0;
        ::waitpid(Pid, &status, 0);
    }
    Balancer(const Balancer&) = delete;
    Balancer& operator=(const Balancer&) = delete;

  private:
    TemporaryDirectory Directory;
    pid_t Pid = -1;
};

class SharedDatabaseTest : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        Place = makeDatabasePlace(GetParam());
        ASSERT_TRUE(Place);
    }

    std::unique_ptr<ScoresProcess> start() {
        std::vector<std::string> arguments = {"--db", Place->where()};
        arguments.insert(arguments.end(), Settings.begin(), Settings.end());
        auto server = std::make_unique<ScoresProcess>(arguments);
        EXPECT_TRUE(server->running());
        return server;
    }

    std::unique_ptr<DatabasePlace> Place;
};

TEST_P(SharedDatabaseTest, TwoServersEnterEachRunOnceAndShowTheSameTables) {
    const auto first = start();
    const auto second = start();
    ASSERT_TRUE(first->running() && second->running());

    // The day's clock reading, asked of both at once on a database that has none yet: one.
    std::mutex guard;
    std::map<std::string, int> readings;
    {
        std::vector<std::thread> askers;
        for (int i = 0; i < 8; ++i)
            askers.emplace_back([&, i] {
                const HttpReply reply = (i % 2 ? *first : *second).get("/api/today");
                const std::lock_guard lock(guard);
                ++readings[reply.Status == 200 ? reply.Body : "failed: " + reply.Problem];
            });
        for (std::thread& asker : askers)
            asker.join();
    }
    ASSERT_EQ(readings.size(), 1u) << readings.begin()->first << " / " << readings.rbegin()->first;
    const JsonValue today = readJson(readings.begin()->first).value_or(JsonValue{});
    ASSERT_EQ(today["day"].Text.size(), 10u) << readings.begin()->first;
    const double dayClock = today["clock_ms"].Number / 1000.0;

    // Runs 0 to 3 sent to both servers at once, three times to each; 4 and 5 to the first
    // alone, 6 and 7 to the second alone. Runs 0 and 1 are the day's game.
    std::vector<RecordedRun> runs;
    for (int i = 0; i < 8; ++i) {
        RunPlan plan;
        plan.Names = {"S" + std::to_string(i)};
        plan.StartOfDay = i < 2 ? dayClock : 8 * 3600 + 19.0 * i;
        plan.PlayFrames = 300 + 40 * i;
        runs.push_back(recordRun(plan));
        ASSERT_EQ(runs.back().Lines.size(), 1u);
    }
    std::vector<std::vector<Answer>> answers(runs.size());
    {
        std::vector<std::thread> senders;
        const auto sendTo = [&](const ScoresProcess& server, std::size_t run) {
            senders.emplace_back([&, run] {
                Answer answer = send(server, runs[run].Replay);
                const std::lock_guard lock(guard);
                answers[run].push_back(std::move(answer));
            });
        };
        for (int copy = 0; copy < 3; ++copy)
            for (std::size_t run = 0; run < 4; ++run) {
                sendTo(*first, run);
                sendTo(*second, run);
            }
        for (std::size_t run = 4; run < 8; ++run)
            sendTo(run < 6 ? *first : *second, run);
        for (std::thread& sender : senders)
            sender.join();
    }
    for (std::size_t run = 0; run < runs.size(); ++run) {
        int created = 0;
        for (const Answer& answer : answers[run]) {
            EXPECT_TRUE(answer.Status == 201 || answer.Status == 200)
                << "run " << run << ": " << answer.Status;
            created += answer.Status == 201;
            EXPECT_EQ(answer.Lines, runs[run].Lines) << "run " << run;
        }
        EXPECT_EQ(created, 1) << "run " << run << " was entered " << created << " times";
    }

    static constexpr scores::Statement Runs{"count_runs", "SELECT COUNT(*) FROM runs"};
    static constexpr scores::Statement Entries{"count_entries", "SELECT COUNT(*) FROM entries"};
    EXPECT_EQ(countOf(Place->where(), Runs), "8");
    EXPECT_EQ(countOf(Place->where(), Entries), "8");

    // Both tables, read from each server, are the same; so are the replays behind them.
    for (const char* board : {"/api/top?board=all&limit=100", "/api/top?board=today&limit=100"}) {
        const HttpReply one = first->get(board), other = second->get(board);
        EXPECT_EQ(one.Status, 200u) << board;
        EXPECT_EQ(one.Body, other.Body) << board;
    }
    const JsonValue all = readJson(first->get("/api/top?board=all").Body).value_or(JsonValue{});
    EXPECT_EQ(all["rows"].List.size(), 8u);
    const JsonValue day = readJson(second->get("/api/top?board=today").Body).value_or(JsonValue{});
    ASSERT_EQ(day["rows"].List.size(), 2u);
    for (const JsonValue& row : day["rows"].List)
        EXPECT_TRUE(row["name"].Text == "S0" || row["name"].Text == "S1") << row["name"].Text;
    for (const JsonValue& row : all["rows"].List)
        EXPECT_EQ(first->get(row["replay"].Text).Body, second->get(row["replay"].Text).Body);
    EXPECT_EQ(first->get("/").Body, second->get("/").Body);

    // A server started afresh on the same database knows all of it.
    const std::string table = first->get("/api/top?board=all&limit=100").Body;
    first->stop();
    second->stop();
    const auto third = start();
    EXPECT_EQ(third->get("/api/top?board=all&limit=100").Body, table);
    EXPECT_EQ(third->get("/api/today").Body, readings.begin()->first);
    EXPECT_EQ(answerOf(third->post("/api/runs", runs[5].Replay)).Status, 200u);
}

// Behind HAProxy, clients see one server: runs are entered once whichever server plays them,
// a server that stops is passed over, and HAProxy turns away runs beyond its limit.
TEST_P(SharedDatabaseTest, BehindHaproxyTheServersAreOne) {
    const auto first = start();
    const auto second = start();
    ASSERT_TRUE(first->running() && second->running());
    const unsigned short front = freePort();
    const Balancer balancer(front, first->Port, second->Port, 8);
    const scores_client::ServerAddress address{"127.0.0.1", std::to_string(front), ""};
    const auto ask = [&](const char* method, const std::string& target, const std::string& body) {
        return scores_client::httpRequest(address, method, target, body, 120);
    };
    HttpReply today;
    for (auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
         today.Status != 200 && std::chrono::steady_clock::now() < deadline;)
        if ((today = ask("GET", "/api/today", "")).Status != 200)
            ::usleep(50000);
    ASSERT_EQ(today.Status, 200u) << "HAProxy (/usr/sbin/haproxy) does not answer: "
                                  << today.Problem;
    EXPECT_EQ(today.Body, first->get("/api/today").Body);

    std::vector<RecordedRun> runs;
    for (int i = 0; i < 4; ++i) {
        RunPlan plan;
        plan.Names = {"H" + std::to_string(i)};
        plan.StartOfDay = 7 * 3600 + 23.0 * i;
        plan.PlayFrames = 300 + 50 * i;
        runs.push_back(recordRun(plan));
    }
    // Runs 0 to 2 twice each, at once, through HAProxy to either server.
    std::mutex guard;
    std::vector<std::vector<Answer>> answers(3);
    {
        std::vector<std::thread> senders;
        for (int copy = 0; copy < 2; ++copy)
            for (std::size_t run = 0; run < 3; ++run)
                senders.emplace_back([&, run] {
                    Answer answer = answerOf(ask("POST", "/api/runs", runs[run].Replay));
                    const std::lock_guard lock(guard);
                    answers[run].push_back(std::move(answer));
                });
        for (std::thread& sender : senders)
            sender.join();
    }
    for (std::size_t run = 0; run < answers.size(); ++run) {
        std::vector<unsigned> statuses;
        for (const Answer& answer : answers[run]) {
            statuses.push_back(answer.Status);
            EXPECT_EQ(answer.Lines, runs[run].Lines) << "run " << run;
        }
        std::sort(statuses.begin(), statuses.end());
        EXPECT_EQ(statuses, (std::vector<unsigned>{200, 201})) << "run " << run;
    }
    const std::string table = ask("GET", "/api/top?limit=100", "").Body;
    EXPECT_EQ(table, second->get("/api/top?limit=100").Body);

    // One server stopped: the other takes everything, the table is whole.
    EXPECT_EQ(first->stop(), 0);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(ask("GET", "/api/top?limit=100", "").Body, table) << "read " << i;
    EXPECT_EQ(answerOf(ask("POST", "/api/runs", runs[3].Replay)).Status, 201u);
    EXPECT_EQ(answerOf(ask("POST", "/api/runs", runs[3].Replay)).Status, 200u);
    // The ninth run within the minute from one address is HAProxy's to refuse.
    EXPECT_EQ(ask("POST", "/api/runs", runs[0].Replay).Status, 429u);
    EXPECT_EQ(ask("GET", "/api/today", "").Status, 200u) << "reading is not limited";
}

INSTANTIATE_TEST_SUITE_P(Databases, SharedDatabaseTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

} // namespace
