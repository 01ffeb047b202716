/*
 * Brings two games together over an open link and returns a NetworkStart, with either the link and
 * the agreed session or a Problem. The host side reads its files in hostTerms, may first get a
 * room from a relay, and then runs welcomeGuest; the guest side runs joinHost under a deadline and
 * writes the received files to a directory of its own. Both lend the link to the handshake and
 * hand over its ownership only on success. A start with a GuestDirectory must be passed to
 * forgetGuestFiles in the end, as nothing removes the directory by itself.
 */
#include "around/network/meeting.hpp"

#include <algorithm>
#include <chrono>

#include "around/network/guest_directory.hpp"

#include "platform/files/file_bytes.hpp"
#include "platform/files/whole_file.hpp"
#include "platform/time/local_time.hpp"

namespace net {

namespace {

constexpr const char* ScoresName = "score.txt";
constexpr const char* KeyboardName = "TAMBOREL.CFG";
constexpr std::size_t LongestShared = MostFileBytes + 1024;
constexpr double RelayRoomWaitSeconds = 115; // the relay drops a room idle for two minutes
constexpr double RoomAnswerSeconds = 10;

// The steady clock does not jump when the system time is set, so deadlines made from it hold.
double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The guest's side of a link while it meets: no wait past the meeting's deadline, whatever the
// host sends, and what came counted, so that a link closed before anything came can be told apart.
// `between`, when given, is called every tenth of a second of a wait (the window kept alive).
struct WatchedLink : Transport {
    // The deadline runs from construction and covers the whole meeting, not one wait. The link and
    // the function are kept by reference and must outlive this object.
    WatchedLink(Transport& inner, double seconds, const std::function<void()>& between)
        : Inner(inner), Until(steadySeconds() + seconds), Between(between) {}
    bool send(std::string_view message) override {
        return steadySeconds() < Until && Inner.send(message);
    }
    Received receive(std::string& into, double seconds) override {
        // Two limits apply: `until` ends this one wait, Until ends the meeting. With 3 seconds
        // asked and 2 left to the meeting, the wait is 2.
        const double until = steadySeconds() + seconds;
        for (;;) {
            const double now = steadySeconds();
            if (Until <= now)
                return Received::Nothing;
            // Time may have passed `until` during Between, so the difference is kept from going
            // below zero.
            const double left = std::max(0.0, std::min(until, Until) - now);
            const Received got = Inner.receive(into, Between ? std::min(left, 0.1) : left);
            Came += got == Received::Message ? 1 : 0;
            // Without Between a single receive covers the whole wait; with it, empty slices repeat
            // until something comes or the time is up.
            if (got != Received::Nothing || !Between || steadySeconds() >= until)
                return got;
            Between();
        }
    }
    void close() override { Inner.close(); }
    bool late() const { return steadySeconds() >= Until; }

    Transport& Inner;
    double Until;
    const std::function<void()>& Between;
    long Came = 0;
};

// Waits in slices, with something done between them (the window kept alive) until the first
// message has come.
struct SlicedLink : Transport {
    SlicedLink(Transport& inner, const std::function<void()>& between)
        : Inner(inner), Between(between) {}
    bool send(std::string_view message) override { return Inner.send(message); }
    Received receive(std::string& into, double seconds) override {
        // After the first message the handshake is under way, and waits go to the link in one
        // piece.
        if (Came)
            return Inner.receive(into, seconds);
        // A wait of 0.25 seconds becomes slices of 0.1, 0.1 and 0.05, with Between called twice;
        // the last slice returns without calling it.
        for (double left = seconds;; left -= SliceSeconds) {
            const Received got = Inner.receive(into, std::min(left, SliceSeconds));
            Came = got == Received::Message;
            if (got != Received::Nothing || left <= SliceSeconds)
                return got;
            Between();
        }
    }
    void close() override { Inner.close(); }
    std::string whyGone() override { return Inner.whyGone(); }

    static constexpr double SliceSeconds = 0.1;
    Transport& Inner;
    const std::function<void()>& Between;
    bool Came = false;
};

// The room code the relay gives on a link to its "/new"; no value when none came.
std::optional<std::string> roomGiven(Transport& relayLink) {
    std::string room;
    // rfind from position 0 tests the start of the text only, so "room ABCD" gives "ABCD".
    if (relayLink.receive(room, RoomAnswerSeconds) != Received::Message ||
        room.rfind("room ", 0) != 0)
        return std::nullopt;
    return room.substr(5);
}

} // namespace

// Returns a callable that makes one try per call. It gives a link only when the other game is back
// as well, and otherwise null, after which it can be called again.
Redial backInRoom(std::function<std::unique_ptr<Transport>(double seconds)> dial) {
    // A link that came back to the room waits there, from one try to the next, for the other.
    auto waiting = std::make_shared<std::unique_ptr<Transport>>();
    // The holder is shared, so copies of the callable go on with the same waiting link; a
    // unique_ptr captured directly would make the callable impossible to copy.
    return [dial = std::move(dial), waiting](double seconds) -> std::unique_ptr<Transport> {
        if (!*waiting)
            *waiting = dial(seconds);
        if (!*waiting)
            return nullptr;
        std::string said;
        switch ((*waiting)->receive(said, seconds)) {
        case Received::Message:
            // Moving the link out leaves the holder empty, so a later break starts with a new
            // dial.
            if (said == "together")
                return std::move(*waiting);
            [[fallthrough]];
        case Received::Closed:
            (*waiting)->close();
            // The link is of no more use, so the next call dials again.
            waiting->reset();
            return nullptr;
        // Nobody has come yet; the link stays in the room for the next call.
        case Received::Nothing:
            return nullptr;
        }
        return nullptr;
    };
}

std::string roomToComeBackTo(std::string_view relay, std::string_view room) {
    return "ws://" + relayHostAndPort(relay) + "/back/" + std::string(room);
}

NetworkStart noGame(std::string problem) {
    NetworkStart start;
    start.Problem = std::move(problem);
    return start;
}

std::optional<HostTerms> hostTerms(std::string_view version, const std::filesystem::path& directory,
                                   long minimumDelayFrames, std::string& problem) {
    // The start of day is 0 only for now; welcomeOnLink sets it when the guest's link is there.
    HostTerms terms{version, 0, {}, minimumDelayFrames, steadySeconds};
    if (!takeWholeFile(directory / ScoresName, LongestShared, terms.Files.Scores) ||
        !takeWholeFile(directory / KeyboardName, LongestShared, terms.Files.Keyboard)) {
        problem = "score.txt or TAMBOREL.CFG cannot be read to be shared";
        return std::nullopt;
    }
    return terms;
}

NetworkStart welcomeOnLink(std::unique_ptr<Transport> link, HostTerms terms,
                           const std::function<void()>& meanwhile) {
    // Taken again now that the guest is here: game time starts from this moment.
    terms.StartOfDay = localSecondsSinceMidnight();
    Meeting met;
    if (meanwhile) {
        // The wrapper only borrows the link and is gone before the link is moved into the result.
        // If the meeting fails, the link is destroyed with this call's parameter.
        SlicedLink sliced(*link, meanwhile);
        met = welcomeGuest(sliced, terms);
    } else {
        met = welcomeGuest(*link, terms);
    }
    if (!met.Met)
        return noGame(met.Problem);
    NetworkStart start;
    start.Link = std::move(link);
    start.Agreed = met.Agreed;
    return start;
}

NetworkStart welcomeInRelayRoom(std::unique_ptr<Transport> relayLink, HostTerms terms,
                                const std::string& relayName,
                                const std::function<void(const std::string& room)>& roomOpen,
                                const std::function<void()>& meanwhile) {
    // The room code is the first message on this link, so it must be taken before the handshake
    // starts to read.
    const std::optional<std::string> room = roomGiven(*relayLink);
    if (!room)
        return noGame("the relay at " + relayName + " gave no room");
    roomOpen(*room);
    // The guest comes only after the code has been passed on, so the wait for its hello is
    // stretched to 115 seconds, just under the relay's two minutes.
    terms.HelloPatienceSeconds = RelayRoomWaitSeconds;
    return welcomeOnLink(std::move(relayLink), std::move(terms), meanwhile);
}

// Runs the handshake, then stores the host's files, and hands over the link last. Each failure
// returns a start without a link.
NetworkStart joinOnLink(std::unique_ptr<Transport> link, std::string_view version, bool room,
                        double meetingSeconds, const std::function<void()>& meanwhile) {
    WatchedLink watched(*link, meetingSeconds, meanwhile);
    const Meeting met = joinHost(watched, version);
    if (!met.Met && watched.late())
        return noGame("the meeting with the host took longer than " +
                      std::to_string(static_cast<int>(GuestMeetingSeconds)) + " seconds");
    // Reached only before the deadline, so a slow host is not taken for a closed room. A single
    // message is enough to show that somebody was there.
    if (!met.Met && room && watched.Came == 0)
        return noGame("that room is not open (any more): ask the friend for a new link");
    if (!met.Met)
        return noGame(met.Problem);
    NetworkStart start;
    start.Agreed = met.Agreed;
    std::string problem;
    start.GuestDirectory = makeGuestDirectory(problem);
    if (start.GuestDirectory.empty())
        return noGame(problem);
    if (!writeWholeFile(start.GuestDirectory / ScoresName, met.Agreed.Files.Scores) ||
        !writeWholeFile(start.GuestDirectory / KeyboardName, met.Agreed.Files.Keyboard)) {
        // Must come before the return: noGame makes a new start without the directory, so the
        // caller could no longer remove it.
        forgetGuestFiles(start);
        return noGame("cannot keep the host's files in " + start.GuestDirectory.string());
    }
    start.Link = std::move(link);
    return start;
}

std::string relayHostAndPort(std::string_view relayAddress) {
    std::string relay(relayAddress);
    if (relay.rfind("ws://", 0) == 0)
        relay = relay.substr(5);
    return relay.substr(0, relay.find('/'));
}

void forgetGuestFiles(const NetworkStart& start) {
    if (start.GuestDirectory.empty())
        return;
    // With an error_code remove_all reports failure instead of throwing, and a directory that
    // cannot be removed is left behind.
    std::error_code ignored;
    std::filesystem::remove_all(start.GuestDirectory, ignored);
}

} // namespace net
