/*
 * Serves the scores table over HTTP, with all socket work on the one thread that runs io and all
 * database work and playbacks on two worker pools. runScores prepares the database, binds the
 * port, starts the pools and accepts connections until a signal stops it. Each Connection goes
 * from start to onHeader, reads the body, offers a job to a pool and gets the Answer posted back
 * to respond, which starts the next request or closes. Because connections and their counters are
 * touched on the io thread alone, ServerState needs no lock; workers use only the settings, the
 * atomic stop flag and what their job carries.
 */
#include "scores/scores_server.hpp"

#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <memory>
#include <optional>
#include <unordered_map>

#include "scores/address_limits.hpp"
#include "scores/store.hpp"
#include "scores/submission.hpp"
#include "scores/work_pool.hpp"

namespace scores {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

// Also the limit for the body of a GET, set in onHeader.
constexpr std::size_t MostHeaderBytes = std::size_t{8} * 1024;
constexpr int MostRequestsPerConnection = 100;
constexpr int DrainSeconds = 10; // for a body not read, after the answer
// 64 MiB; the drain ends at this size or at DrainSeconds, whichever comes first.
constexpr std::size_t MostDrainedBytes = std::size_t{64} << 20;

// A steady clock, so that setting the system's time neither grants nor takes away submissions.
double secondsNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Shared by all connections and changed only on the io thread. Settings and Stopping are
// references to objects that must outlive the state, and the pool pointers are set before the
// first connection is accepted.
struct ServerState {
    const ScoresSettings& Settings;
    WorkPool* Playbacks = nullptr;
    WorkPool* Reads = nullptr;
    const std::atomic<bool>& Stopping;
    AddressLimits Submissions;
    std::unordered_map<std::string, int> ConnectionsByAddress;
    std::size_t Connections = 0;
};

// Rounds down to whole mebibytes: 1.5 MiB is shown as 1 MiB.
std::string mebibytes(std::size_t bytes) {
    return std::to_string(bytes >> 20) + " MiB";
}

// The answer to a read, worked out on a reader thread with its connection.
Answer readAnswer(Database* db, const std::string& path, const std::string& query,
                  const PageLinks& links) {
    // Taken once, so one answer is worked out for a single moment even across midnight.
    const WallClock::time_point now = WallClock::now();
    if (path == "/")
        return pageAnswer(db, now, links);
    if (path == "/api/top")
        return topAnswer(db, query, now);
    if (path == "/api/today")
        return todayAnswer(db, now);
    // The length test keeps /api/runs/replay out: its 16 bytes match both ends, which share a
    // slash, but 16 - 10 - 7 would wrap around below zero. In /api/runs/12/replay, 19 bytes long,
    // the part passed on is 12.
    constexpr std::string_view Runs = "/api/runs/", Replay = "/replay";
    if (path.starts_with(Runs) && path.ends_with(Replay) &&
        path.size() > Runs.size() + Replay.size())
        return replayAnswer(db,
                            path.substr(Runs.size(), path.size() - Runs.size() - Replay.size()));
    return errorAnswer(404, "there is nothing at " + path + ".");
}

// One client's connection: requests read one at a time, each with its deadlines.
struct Connection : std::enable_shared_from_this<Connection> {
    // The counts go up here and down in the destructor, so a connection counts against the limits
    // for as long as anything, a queued job included, still holds it.
    Connection(ServerState& state, tcp::socket socket, std::string address)
        : State(state), Stream(std::move(socket)), Address(std::move(address)) {
        ++State.Connections;
        ++State.ConnectionsByAddress[Address];
    }
    ~Connection() {
        --State.Connections;
        // An address with no connection left is erased, or the map would grow with each new
        // visitor.
        if (--State.ConnectionsByAddress[Address] <= 0)
            State.ConnectionsByAddress.erase(Address);
    }

    ServerState& State;
    beast::tcp_stream Stream;
    std::string Address;
    // Kept from one request to the next, since a read may already have brought in bytes of the
    // following request.
    beast::flat_buffer Buffer;
    std::optional<http::request_parser<http::string_body>> Parser;
    std::string Origin;
    bool KeepAlive = false;
    bool BodyUnread = false;
    int Requests = 0;
    std::vector<char> Scratch; // what is read and dropped after an early answer
    std::size_t Drained = 0;

    void start() {
        // A parser reads one message only, so each request gets a new one. start cannot be called
        // from the constructor, because shared_from_this needs the shared_ptr to exist already.
        Parser.emplace();
        Parser->header_limit(MostHeaderBytes);
        Parser->body_limit(State.Settings.MostReplayBytes);
        // This deadline also covers the wait for the next request on a kept connection.
        Stream.expires_after(std::chrono::seconds(State.Settings.HeaderSeconds));
        http::async_read_header(
            Stream, Buffer, *Parser,
            [self = shared_from_this()](beast::error_code failure, std::size_t) {
                self->onHeader(failure);
            });
    }

    const http::request<http::string_body>& request() { return Parser->get(); }

    Answer tooLarge() const {
        return errorAnswer(413, "the replay is larger than the " +
                                    mebibytes(State.Settings.MostReplayBytes) +
                                    " this server takes.");
    }

    void onHeader(beast::error_code failure) {
        if (failure == http::error::header_limit)
            return respond(errorAnswer(431, "the request's head is too large."));
        if (failure == http::error::body_limit) // the length it announces is too much
            return respond(tooLarge());
        if (failure)
            return close();
        ++Requests;
        // The count includes the current request, so the 100th is answered and the connection then
        // closes.
        KeepAlive = request().keep_alive() && Requests < MostRequestsPerConnection;
        Origin = std::string(request()[http::field::origin]);
        const std::string_view target(request().target().data(), request().target().size());
        const http::verb method = request().method();
        // A browser's preflight question gets 204 on any path; the headers it asks about are added
        // in respond.
        if (method == http::verb::options)
            return readBody([self = shared_from_this()] { self->respond({204, "", "", 0}); });
        // The whole target is compared, query included, so a POST to /api/runs?x falls through to
        // the 405 below.
        if (target == "/api/runs")
            return method == http::verb::post ? takeRun()
                                              : respond(errorAnswer(405, "runs are sent by POST."));
        if (method != http::verb::get)
            return respond(errorAnswer(405, "only GET is answered here."));
        Parser->body_limit(MostHeaderBytes); // a question has no body to speak of
        readBody([self = shared_from_this()] { self->read(); });
    }

    void takeRun() {
        const auto length = Parser->content_length();
        // Checked before takeSubmission, so a run refused for its announced size uses up none of
        // the address's allowance. A body sent without a length is stopped in readBody once it
        // passes the limit.
        if (length && *length > State.Settings.MostReplayBytes)
            return respond(tooLarge());
        double wait = 0;
        // Asked before the body is read, so a client over its limit is turned away without the
        // upload being taken in.
        if (!takeSubmission(State.Submissions, Address, secondsNow(), wait))
            return respond(errorAnswer(429, "too many runs from one place; try again later.",
                                       static_cast<int>(wait)));
        // Such a client holds its body back until it is told to go on, and reading at once could
        // wait until the deadline. Since the refusals come first, it need not send a body that
        // would be thrown away. The lambda holds `going` because the message must live until the
        // write has finished.
        if (beast::iequals(request()[http::field::expect], "100-continue")) {
            auto going = std::make_shared<http::response<http::empty_body>>(http::status::continue_,
                                                                            request().version());
            http::async_write(
                Stream, *going,
                [self = shared_from_this(), going](beast::error_code failure, std::size_t) {
                    if (failure)
                        return self->close();
                    self->readBody([self] { self->play(); });
                });
            return;
        }
        readBody([self = shared_from_this()] { self->play(); });
    }

    // Finishes the message whose header is already parsed, under a deadline of its own, and calls
    // `then` only when the body is complete. Too large a body gets a 413; other failures, a
    // timeout among them, close the connection without an answer.
    template <class Then> void readBody(Then then) {
        Stream.expires_after(std::chrono::seconds(State.Settings.BodySeconds));
        http::async_read(Stream, Buffer, *Parser,
                         [self = shared_from_this(), then](beast::error_code failure, std::size_t) {
                             if (failure == http::error::body_limit)
                                 return self->respond(self->tooLarge());
                             if (failure)
                                 return self->close();
                             then();
                         });
    }

    // The playback and the entry, on a playback thread; the answer comes back here.
    void play() {
        // Nothing is read or written while the job waits and runs, and that may take longer than
        // any network deadline; respond sets a new one.
        Stream.expires_never();
        auto replay = std::make_shared<std::string>(std::move(Parser->get().body()));
        const ScoresSettings& settings = State.Settings;
        const std::atomic<bool>& stopping = State.Stopping;
        // The job holds the connection through self, so it outlives the wait in the queue. The
        // time given to submitRun is read when a worker takes the job up, not when the request
        // came in.
        const bool offered = State.Playbacks->offer([self = shared_from_this(), replay, &settings,
                                                     &stopping](Database* db) mutable {
            Answer answer = submitRun(db, *replay, settings.Playback, &stopping, WallClock::now());
            answerLater(std::move(self), std::move(answer));
        });
        // The pool did not take the job, so the client is told to come back instead of being kept
        // waiting.
        if (!offered)
            respond(errorAnswer(503, "busy, try again in a few seconds.", BusyRetrySeconds));
    }

    void read() {
        Stream.expires_never();
        // The target is copied because the job runs on another thread and must not look into the
        // parser.
        const std::string target(request().target().data(), request().target().size());
        // /api/top?a=b splits into /api/top and a=b; without a question mark the path is the whole
        // target and the query is empty.
        const std::size_t mark = target.find('?');
        const std::string path = target.substr(0, mark);
        const std::string query = mark == std::string::npos ? "" : target.substr(mark + 1);
        const PageLinks& links = State.Settings.Links;
        const bool offered = State.Reads->offer(
            [self = shared_from_this(), path, query, &links](Database* db) mutable {
                answerLater(std::move(self), readAnswer(db, path, query, links));
            });
        if (!offered)
            respond(errorAnswer(503, "busy, try again in a few seconds.", BusyRetrySeconds));
    }

    // From a worker thread: the answer goes to the connection's own thread, and with it the
    // worker's hold on the connection, which is never let go of on another thread.
    static void answerLater(std::shared_ptr<Connection> self, Answer answer) {
        // Fetched first, because self is moved into the posted function and could no longer be
        // used to reach the stream.
        auto executor = self->Stream.get_executor();
        asio::post(executor,
                   [self = std::move(self), answer = std::move(answer)] { self->respond(answer); });
    }

    void respond(const Answer& answer) {
        // Shared with the completion handler, since async_write only refers to the message and
        // needs it until the write ends. 11 stands for HTTP/1.1.
        auto response = std::make_shared<http::response<http::string_body>>(
            static_cast<http::status>(answer.Status), 11);
        response->set(http::field::server, "tamborel-scores");
        if (!answer.Type.empty())
            response->set(http::field::content_type, answer.Type);
        response->set(http::field::cache_control, "no-store");
        response->set("X-Content-Type-Options", "nosniff");
        if (answer.Type.starts_with("text/html"))
            response->set("Content-Security-Policy",
                          "default-src 'none'; style-src 'unsafe-inline'; frame-ancestors 'none'");
        if (answer.RetryAfter > 0)
            response->set(http::field::retry_after, std::to_string(answer.RetryAfter));
        const std::string& allowed = State.Settings.PageOrigin;
        // With no PageOrigin set, no page of another origin is let in; * admits any, and otherwise
        // the Origin header must match exactly. A request that does not match is still answered,
        // only without these headers, and the browser then withholds the answer from the page.
        if (!allowed.empty() && (Origin == allowed || allowed == "*")) {
            response->set(http::field::access_control_allow_origin, allowed);
            response->set(http::field::vary, "Origin");
            response->set(http::field::access_control_allow_methods, "GET, POST, OPTIONS");
            response->set(http::field::access_control_allow_headers, "Content-Type");
            response->set(http::field::access_control_max_age, "600");
        }
        // A request whose body was not read leaves the connection in no state to go on.
        BodyUnread = !Parser || !Parser->is_done();
        if (BodyUnread)
            KeepAlive = false;
        response->keep_alive(KeepAlive);
        response->body() = answer.Body;
        // Sets Content-Length from the body, so it has to follow the assignment above.
        response->prepare_payload();
        Stream.expires_after(std::chrono::seconds(State.Settings.WriteSeconds));
        http::async_write(
            Stream, *response,
            [self = shared_from_this(), response](beast::error_code failure, std::size_t) {
                // An answer that ends the connection is written with end_of_stream.
                if (failure && failure != http::error::end_of_stream)
                    return self->close();
                // Tested before KeepAlive, which is also false here: a plain close would skip the
                // draining.
                if (self->BodyUnread)
                    return self->drainThenClose();
                if (!self->KeepAlive || self->State.Stopping)
                    return self->close();
                self->start();
            });
    }

    // An answer sent before the body was read: the client may still be sending, and a close
    // now would reset the connection before it reads the answer. What comes is read and
    // dropped for a while, then the connection closes.
    void drainThenClose() {
        beast::error_code ignored;
        // Ends only the sending side, which tells the client that the answer is complete while its
        // own bytes can still arrive.
        Stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
        // Set once and not renewed in drain, so it limits the whole draining; a client that sends
        // slowly cannot stretch it.
        Stream.expires_after(std::chrono::seconds(DrainSeconds));
        Scratch.resize(std::size_t{16} * 1024);
        drain();
    }

    void drain() {
        Stream.async_read_some(
            asio::buffer(Scratch),
            [self = shared_from_this()](beast::error_code failure, std::size_t got) {
                self->Drained += got;
                // The client closing its side and the deadline passing both arrive as a failure,
                // and are the usual ends of the loop.
                if (failure || self->Drained > MostDrainedBytes)
                    return self->close();
                self->drain();
            });
    }

    // Closes the socket but does not destroy the object, which goes when the last handler or job
    // holding it is done. Errors are ignored because the peer may have gone already.
    void close() {
        beast::error_code ignored;
        Stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
        Stream.close();
    }
};

// Keeps one accept waiting and renews it after each result, errors included; only the closing of
// the acceptor ends the chain.
void acceptNext(tcp::acceptor& acceptor, ServerState& state) {
    acceptor.async_accept([&acceptor, &state](beast::error_code failure, tcp::socket socket) {
        if (failure == asio::error::operation_aborted)
            return;
        if (!failure) {
            beast::error_code unknown;
            const tcp::endpoint peer = socket.remote_endpoint(unknown);
            const std::string address = unknown ? "" : peer.address().to_string();
            // find instead of operator[], so that an address turned away leaves no entry in the
            // map.
            const auto known = state.ConnectionsByAddress.find(address);
            const int fromThere = known == state.ConnectionsByAddress.end() ? 0 : known->second;
            // A socket over either limit, or whose peer is unknown, is closed without an answer as
            // it goes out of scope.
            if (!unknown && state.Connections < state.Settings.Connections &&
                fromThere < state.Settings.ConnectionsPerAddress)
                std::make_shared<Connection>(state, std::move(socket), address)->start();
        }
        acceptNext(acceptor, state);
    });
}

// The database as the server starts: made, or brought to the newest schema.
bool prepareDatabase(const std::string& where, std::string& problem) {
    // This connection serves only the migration and closes on return; the pools are given the
    // database's address for themselves. It runs before the port is opened, so no request meets an
    // old schema.
    std::unique_ptr<Database> db = openDatabase(where, problem);
    if (!db)
        return false;
    try {
        migrate(*db);
    } catch (const DatabaseError& failure) {
        problem = std::string("cannot prepare the database: ") + failure.what();
        return false;
    }
    return true;
}

} // namespace

bool runScores(const ScoresSettings& settings, const std::function<void(unsigned short)>& listening,
               std::string& problem) {
    if (!prepareDatabase(settings.Database, problem))
        return false;
    // Made in this order so that they go in the reverse one: the workers first, while the
    // connections their jobs hold can still be let go of, then the connections, then the state.
    std::atomic<bool> stopping = false;
    // The state keeps references to settings and stopping, so both have to stay alive until the
    // connections are gone.
    ServerState state{settings, nullptr, nullptr, stopping, {}, {}, 0};
    state.Submissions.PerSecond = settings.SubmissionsPerMinute / 60;
    state.Submissions.Burst = settings.SubmissionBurst;
    asio::io_context io;
    tcp::acceptor acceptor(io);
    const tcp::endpoint where(tcp::v4(), settings.Port);
    beast::error_code failure;
    // The first step that fails ends the chain and leaves its reason in `failure`. reuse_address
    // lets a restarted server bind while old connections are still in TIME_WAIT.
    if (acceptor.open(where.protocol(), failure) ||
        acceptor.set_option(tcp::acceptor::reuse_address(true), failure) ||
        acceptor.bind(where, failure) || acceptor.listen(1024, failure)) {
        problem =
            "cannot listen on port " + std::to_string(settings.Port) + ": " + failure.message();
        return false;
    }
    asio::signal_set signals(io, SIGINT, SIGTERM);
    // Runs on the io thread like the other handlers. The flag is set first so that playbacks can
    // begin to end; io.stop then makes io.run return without waiting for open connections.
    signals.async_wait([&](beast::error_code, int) {
        stopping = true;
        beast::error_code ignored;
        acceptor.close(ignored);
        io.stop();
    });
    std::optional<WorkPool> playbacks, reads;
    // Started only once the port is bound, so a failed start leaves no workers to wind up.
    playbacks.emplace(settings.Database, settings.Playbacks, settings.QueuedPlaybacks);
    reads.emplace(settings.Database, settings.Readers, settings.QueuedReads);
    state.Playbacks = &*playbacks;
    state.Reads = &*reads;
    // Reports the port actually bound, which differs from the setting when that is 0 and the
    // system picks one.
    listening(acceptor.local_endpoint().port());
    acceptNext(acceptor, state);
    io.run();
    // A playback under way sees `stopping` and ends within moments.
    playbacks.reset();
    // Both pools go before io does, since a job that finishes late still posts its answer there.
    // With io stopped, such an answer is not sent.
    reads.reset();
    return true;
}

} // namespace scores
