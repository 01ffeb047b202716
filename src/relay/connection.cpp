/*
 * Carries a socket from its first request to its end. takeConnection admits it by address and
 * starts a Connection, which reads one HTTP request, answers /status or upgrades to WebSocket, and
 * then opens, joins or returns to a room. In a room each whole message goes from one member's
 * reader into the other's outbox. Pending operations own the Connection, while rooms and the
 * loop's lists do not, so it lives until its last handler has run. Its phase tells a late handler
 * whether there is still anything to do.
 */
#include "relay/connection.hpp"

#include <unistd.h>

#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <deque>
#include <optional>

#include "relay/close_reasons.hpp"
#include "relay/frame_reader.hpp"
#include "relay/frames.hpp"
#include "relay/rate_limit.hpp"
#include "relay/relay_status.hpp"
#include "relay/room_code.hpp"

namespace relay {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

// What a connection holds beyond its messages (itself, its socket, its timer), and more while it
// says what it wants (its request, and the WebSocket stream that answers it).
constexpr std::size_t KiB = 1024;
constexpr std::size_t ConnectionBytes = 4 * KiB;
// Held from the start until the upgrade is done, then given back.
constexpr std::size_t AskingBytes = 16 * KiB;
constexpr std::size_t RequestBytes = 8 * KiB; // the longest request header
constexpr std::size_t FrameBytes = 64;        // a queued frame's own bookkeeping
// What a reader may always have queued, the whole relay's budget spent or not: a game's reader
// holds a message or two at a time.
constexpr std::size_t AlwaysQueued = 32 * KiB;

// The usual way is from left to right, with Waiting for /join and /back alone. Closing means that
// a last answer or close frame is on its way and nothing new is sent; Gone means that the socket
// was closed or handed to another loop.
enum class Phase { Asking, Waiting, Accepting, InRoom, Closing, Gone };

// Kept on the heap so that it can be freed after the upgrade and moved to another loop without
// changing its address. Upgrade only refers to the connection's socket: it does the handshake, and
// frames are then read and written without it.
struct Asking {
    beast::flat_buffer Buffer{RequestBytes};
    http::request_parser<http::empty_body> Parser;
    std::optional<websocket::stream<tcp::socket&>> Upgrade;
};

struct Queued {
    Outgoing Frame;
    // Noted when the frame is queued, so that exactly as much is given back later.
    std::size_t Cost = 0;
};

// Declared ahead because the timer set in waitForReturn calls it, while its body needs the whole
// of Connection.
void noComeBack(RelayLoop& loop, const std::shared_ptr<Room>& room);

// May be called again for a room already dropped. Comparing the room itself, not just its code,
// gives the creator's place back once and spares a newer room under the same code.
void dropRoom(RelayLoop& loop, const std::shared_ptr<Room>& room) {
    const auto found = loop.Rooms.find(room->Code);
    if (found == loop.Rooms.end() || found->second != room)
        return;
    loop.Rooms.erase(found);
    loop.RoomCount.store(loop.Rooms.size(), std::memory_order_relaxed);
    giveRoom(loop.Shared, room->CreatorAddress);
}

// A load and a store, not one atomic step: this and takeQueued count right only while a single
// thread, the loop's own, writes the number.
void addQueued(RelayLoop& loop, std::size_t bytes) {
    loop.QueuedBytes.store(loop.QueuedBytes.load(std::memory_order_relaxed) + bytes,
                           std::memory_order_relaxed);
}

void takeQueued(RelayLoop& loop, std::size_t bytes) {
    loop.QueuedBytes.store(loop.QueuedBytes.load(std::memory_order_relaxed) - bytes,
                           std::memory_order_relaxed);
}

// A join that came to another loop than its room's, on its way there; its socket is closed when
// that loop ended before it came.
struct HandedOver {
    HandedOver(int descriptor, std::string address, std::unique_ptr<Asking> ask, std::string target,
               double askedBy)
        : Descriptor(descriptor), Address(std::move(address)), Ask(std::move(ask)),
          Target(std::move(target)), AskedBy(askedBy) {}
    // Closes the socket unless adopt has taken it over and set the descriptor to -1.
    ~HandedOver() {
        if (Descriptor >= 0)
            ::close(Descriptor);
    }
    // A copy would close the same descriptor a second time.
    HandedOver(const HandedOver&) = delete;
    HandedOver& operator=(const HandedOver&) = delete;
    int Descriptor = -1;
    std::string Address;
    std::unique_ptr<Asking> Ask;
    std::string Target;
    double AskedBy = 0;
};

} // namespace

// A steady clock, so that setting the machine's time moves no deadline. The loops share it, which
// lets a deadline travel with a handed-over join.
double secondsNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct Connection : std::enable_shared_from_this<Connection> {
    Connection(RelayLoop& loop, tcp::socket socket, std::string address)
        : Loop(loop), Socket(std::move(socket)), Address(std::move(address)), Deadline(loop.Io),
          Held(loop.Memory),
          Rate(rateLimit(loop.Limits.FramesPerSecond, loop.Limits.Burst, secondsNow())),
          Reader(loop.Limits.MessageBytes) {
        // New ones go to the end, so the front of Meeting has waited longest, which makeWay relies
        // on. List iterators stay valid as others come and go, so each connection can take itself
        // out directly.
        InEveryone = Loop.Everyone.insert(Loop.Everyone.end(), this);
        InMeeting = Loop.Meeting.insert(Loop.Meeting.end(), this);
    }
    // Both calls do nothing when hardClose or handOver has been through already; Everyone is left
    // only here.
    ~Connection() {
        uncount();
        leaveMeeting();
        Loop.Everyone.erase(InEveryone);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    RelayLoop& Loop;
    tcp::socket Socket;
    std::string Address;
    asio::steady_timer Deadline;
    MemoryHeld Held;
    // The parts of Held that change by themselves: one for the request, one for the reader's
    // buffers.
    std::size_t HeldForAsking = 0, HeldForReading = 0;
    RateLimit Rate;
    Phase Now = Phase::Asking;
    double AskedBy = 0; // when it must be in a room
    // When the last whole frame ended; half a frame does not put off the idle deadline.
    double LastHeard = 0;
    std::unique_ptr<Asking> Ask;
    std::string Target;
    FrameReader Reader;
    std::deque<Queued> Outbox;
    std::size_t QueuedBytes = 0;
    // One write at a time, as two at once could mix their bytes on the wire.
    bool Writing = false;
    std::shared_ptr<Room> InRoom;
    // Its seat in Members, 0 or 1; the partner sits at 1 - Side.
    int Side = 0;
    std::list<Connection*>::iterator InEveryone, InMeeting;
    bool Meeting = true, Counted = true; // counted: it holds its place in the shared counts
    // The answer's bytes must stay in place until the write ends.
    std::shared_ptr<std::string> Status;

    // Apart from the constructor because shared_from_this works only once a shared_ptr owns the
    // connection.
    void start() {
        Held.takeAnyway(ConnectionBytes);
        Held.resize(HeldForAsking, AskingBytes);
        // One deadline for the request and the wait for a turn together.
        AskedBy = secondsNow() + Loop.Limits.HandshakeSeconds;
        armDeadline(AskedBy);
        Ask = std::make_unique<Asking>();
        Ask->Parser.header_limit(RequestBytes);
        http::async_read(Socket, Ask->Buffer, Ask->Parser,
                         [self = shared_from_this()](beast::error_code failure, std::size_t) {
                             self->onAsked(failure);
                         });
    }

    // A join handed over from another loop, its request read.
    void resume(HandedOver& handed) {
        Held.takeAnyway(ConnectionBytes);
        Held.resize(HeldForAsking, AskingBytes);
        // The time limit comes along with the request, so changing loops wins no extra time.
        Ask = std::move(handed.Ask);
        Target = std::move(handed.Target);
        AskedBy = handed.AskedBy;
        Now = Phase::Waiting;
        waitForTurn();
    }

    // Saying what it wants.

    void onAsked(beast::error_code failure) {
        // The deadline may have refused it while the read was still under way.
        if (Now != Phase::Asking)
            return;
        if (!failure && Ask->Parser.get().target() == "/status" &&
            Ask->Parser.get().method() == http::verb::get)
            return answerStatus();
        if (failure || !websocket::is_upgrade(Ask->Parser.get()))
            return refuse(Why::NotWebSocket);
        Target = std::string(Ask->Parser.get().target());
        // Both prefixes are six characters long, so substr(6) is the code: "/join/ABC" gives
        // "ABC".
        if (Target.starts_with("/join/") || Target.starts_with("/back/")) {
            // A malformed code has no home and stays on this loop, where it is refused as a wrong
            // one after its turn.
            if (RelayLoop* home = homeOf(Target.substr(6)); home && home != &Loop)
                return handOver(*home);
            Now = Phase::Waiting;
            return waitForTurn();
        }
        // Unknown paths are upgraded as well, so that a close frame can tell them what to ask for.
        accept();
    }

    // The loop that holds the room a code names, when it looks like one of this relay's.
    RelayLoop* homeOf(const std::string& code) const {
        const std::vector<RelayLoop*>& loops = Loop.Shared.Loops;
        if (loops.size() < 2 || !looksLikeRoomCode(code, Loop.Shared.CodePrefix))
            return nullptr;
        // newRoomCode was given the index of the loop that made the room, so the code alone leads
        // back to it and no loop searches another's rooms.
        return loops[loopOfCode(code, Loop.Shared.CodePrefix.size(), loops.size())];
    }

    // Its socket, its request and its place in the counts go to the room's loop.
    void handOver(RelayLoop& home);

    void answerStatus() {
        Now = Phase::Closing;
        armDeadline(secondsNow() + Loop.Limits.CloseSeconds);
        Status = std::make_shared<std::string>(statusAnswer(Loop.Shared, Loop.Memory));
        asio::async_write(Socket, asio::buffer(*Status),
                          [self = shared_from_this()](beast::error_code failure, std::size_t) {
                              if (failure || self->Now == Phase::Gone)
                                  return self->hardClose();
                              beast::error_code ignored;
                              // Only the sending side is closed, and what still comes is read and
                              // dropped until the client ends. Closing with unread bytes could
                              // reset the link and lose the answer.
                              self->Socket.shutdown(tcp::socket::shutdown_send, ignored);
                              self->Socket.non_blocking(true, ignored);
                              self->waitToRead();
                          });
    }

    // A join from an address that gave wrong codes waits its turn before its code is looked at.
    void waitForTurn() {
        const double now = secondsNow();
        // Asked anew at each wake-up, since other joins from the address may have guessed wrong
        // meanwhile and made the wait longer.
        const double wait = secondsBeforeGuess(Loop.Shared, Address, now);
        if (wait <= 0)
            return accept();
        if (now >= AskedBy)
            return refuse(Why::Slowed);
        // Wakes at whichever comes first. With a turn 3 seconds off and 1 second left, it wakes
        // after 1 and is refused as Slowed.
        armDeadline(std::min(now + wait, AskedBy));
    }

    void accept() {
        Now = Phase::Accepting;
        // A join whose turn came at the last moment still gets a second for the handshake.
        armDeadline(std::max(AskedBy, secondsNow() + 1));
        Ask->Upgrade.emplace(Socket);
        Ask->Upgrade->async_accept(
            Ask->Parser.get(),
            [self = shared_from_this()](beast::error_code failure) { self->onAccepted(failure); });
    }

    void onAccepted(beast::error_code failure) {
        if (Now != Phase::Accepting)
            return;
        if (failure)
            return refuse(Why::NotWebSocket);
        // Frames sent right behind the request may already lie in its buffer; they are copied out
        // before Ask is freed and read below once the room is known.
        const std::string early = beast::buffers_to_string(Ask->Buffer.data());
        Ask.reset();
        Held.resize(HeldForAsking, 0);
        beast::error_code ignored;
        // onReadable reads directly after a wait; on a blocking socket a false wake-up would halt
        // the whole loop.
        Socket.non_blocking(true, ignored);
        if (Target == "/new")
            openRoom();
        else if (Target.starts_with("/join/"))
            joinRoom(Target.substr(6));
        else if (Target.starts_with("/back/"))
            comeBack(Target.substr(6));
        else
            closeWith(Why::UnknownPath);
        if (Now == Phase::InRoom) {
            // From here makeWay can no longer choose it.
            leaveMeeting();
            LastHeard = secondsNow();
            // Replaces the handshake's deadline.
            armDeadline(LastHeard + Loop.Limits.IdleSeconds);
            std::string_view bytes(early);
            readBytes(bytes);
        }
        if (Now != Phase::Gone)
            waitToRead();
    }

    void openRoom() {
        // Counts the room before it exists, so each refusal after this must give it back.
        if (!takeRoom(Loop.Shared, Address, Loop.Limits.RoomsPerAddress))
            return closeWith(Why::TooManyRooms);
        const std::optional<std::string> code =
            newRoomCode(Loop.Shared.CodePrefix, Loop.Index, Loop.Shared.Loops.size());
        // Why::Left stands for "not refused" here. The budget must have space for the full queues
        // of both players.
        const Why refused =
            !hasRoomFor(Loop.Memory, 2 * Loop.Limits.QueuedBytesPerConnection)
                ? Why::MemorySpent
                : (!code || Loop.Rooms.contains(*code) ? Why::NoRoomCode : Why::Left);
        if (refused != Why::Left) {
            giveRoom(Loop.Shared, Address);
            return closeWith(refused);
        }
        InRoom = std::make_shared<Room>();
        InRoom->Code = *code;
        InRoom->CreatorAddress = Address;
        InRoom->Members[0] = weak_from_this();
        Loop.Rooms[*code] = InRoom;
        Loop.RoomCount.store(Loop.Rooms.size(), std::memory_order_relaxed);
        // Must come before send, which drops frames in other phases.
        Now = Phase::InRoom;
        send(outgoingFrame(opcode::Text, "room " + *code));
    }

    void joinRoom(const std::string& code) {
        const auto found = looksLikeRoomCode(code, Loop.Shared.CodePrefix) ? Loop.Rooms.find(code)
                                                                           : Loop.Rooms.end();
        // A room whose creator's seat is empty counts as not open.
        if (found == Loop.Rooms.end() || found->second->Members[0].expired()) {
            noteWrongCode(Loop.Shared, Address, secondsNow());
            return closeWith(Why::NoSuchRoom);
        }
        // While ReturnBy is set the room is kept for players coming back, so a join gets no free
        // seat.
        if (!found->second->Members[1].expired() || found->second->ReturnBy > 0)
            return closeWith(Why::RoomTaken);
        InRoom = found->second;
        Side = 1;
        InRoom->Members[1] = weak_from_this();
        // From now on a broken link makes the room wait instead of ending it.
        InRoom->Paired = true;
        Now = Phase::InRoom;
    }

    // Back to a room whose link broke, to either seat: once both are back, both are told.
    void comeBack(const std::string& code) {
        const auto found = looksLikeRoomCode(code, Loop.Shared.CodePrefix) ? Loop.Rooms.find(code)
                                                                           : Loop.Rooms.end();
        // ReturnBy is 0 in a room that waits for no one, so this refuses those along with the ones
        // whose time is over.
        if (found == Loop.Rooms.end() || found->second->ReturnBy < secondsNow()) {
            noteWrongCode(Loop.Shared, Address, secondsNow());
            return closeWith(Why::NoSuchRoom);
        }
        Room& room = *found->second;
        // The first one back gets seat 0 whichever it had before; both seats pass messages alike.
        const int seat = room.Members[0].expired() ? 0 : (room.Members[1].expired() ? 1 : -1);
        if (seat < 0)
            return closeWith(Why::RoomTaken);
        InRoom = found->second;
        Side = seat;
        room.Members[seat] = weak_from_this();
        Now = Phase::InRoom;
        const std::shared_ptr<Connection> other = partner();
        // Back alone: the room's timer runs on, and "together" is sent when the second comes.
        if (!other)
            return;
        // Zero tells an expiry already on its way that it came too late, and lets a later break
        // start its full time afresh.
        room.ReturnBy = 0;
        room.Expiry.reset();
        send(outgoingFrame(opcode::Text, "together"));
        other->send(outgoingFrame(opcode::Text, "together"));
    }

    // Reading.

    void waitToRead() {
        // Waits without a buffer of its own, so a quiet connection holds no memory for reading;
        // the bytes then go through the loop's shared Scratch.
        Socket.async_wait(
            tcp::socket::wait_read,
            [self = shared_from_this()](beast::error_code failure) { self->onReadable(failure); });
    }

    void onReadable(beast::error_code failure) {
        if (Now == Phase::Gone)
            return;
        std::size_t count = 0;
        if (!failure)
            count = Socket.read_some(asio::buffer(Loop.Scratch), failure);
        if (failure == asio::error::would_block || failure == asio::error::try_again)
            return waitToRead();
        // The other side's end arrives as a failure too. In Closing it is what was awaited;
        // otherwise the link broke.
        if (failure)
            return Now == Phase::Closing ? hardClose() : closeWith(Why::LinkEnded);
        // In Closing the bytes are dropped, but reading goes on so that the end is noticed.
        if (Now == Phase::InRoom) {
            std::string_view bytes(Loop.Scratch.data(), count);
            readBytes(bytes);
        }
        if (Now != Phase::Gone)
            waitToRead();
    }

    // Every frame counts against the rate, whatever it is; a message goes on when it is whole.
    void readBytes(std::string_view& bytes) {
        const double now = secondsNow();
        // The phase is tested each time round because a frame may close the connection, and what
        // lies behind it is then left unread.
        while (!bytes.empty() && Now == Phase::InRoom) {
            const FrameEnd end = readFrame(Reader, bytes);
            // Counts the capacity, the memory really taken, which can be more than the message's
            // length.
            Held.resize(HeldForReading, Reader.Message.capacity() + Reader.Control.capacity());
            // The reader keeps the unfinished frame until more bytes come.
            if (end == FrameEnd::More)
                return;
            LastHeard = now;
            if (end == FrameEnd::Fault)
                return closeWith(whyOfFault(Reader.Fault));
            if (!takeToken(Rate, now))
                return closeWith(Why::TooFast);
            takeFrame(end);
        }
    }

    void takeFrame(FrameEnd end) {
        switch (end) {
        case FrameEnd::Message:
            // Without a partner the message is dropped. Sending may find the partner too slow,
            // which closes the room and this connection with it.
            if (const std::shared_ptr<Connection> other = partner())
                other->send(outgoingFrame(opcode::Binary, std::move(Reader.Message)));
            // After the move the string's content is unspecified; clear makes it empty for the
            // next message.
            Reader.Message.clear();
            Held.resize(HeldForReading, Reader.Message.capacity() + Reader.Control.capacity());
            return;
        case FrameEnd::Ping:
            // A pong must carry the ping's own data.
            return send(outgoingFrame(opcode::Pong, Reader.Control));
        case FrameEnd::Close:
            return closeWith(Why::Left);
        default:
            return;
        }
    }

    std::shared_ptr<Connection> partner() const {
        return InRoom ? InRoom->Members[1 - Side].lock() : nullptr;
    }

    // Writing.

    // Queues a frame within this connection's budget and the relay's; a reader past them is
    // dropped, and its room with it.
    void send(Outgoing frame) {
        if (Now != Phase::InRoom)
            return;
        // Header, allocated payload and bookkeeping, so that many tiny frames are not free.
        const std::size_t cost = frame.HeaderBytes + frame.Payload.capacity() + FrameBytes;
        const std::size_t after = QueuedBytes + cost;
        if (after > Loop.Limits.QueuedBytesPerConnection)
            return closeWith(Why::ReadTooSlowly);
        // With the relay's budget spent, a queue that would reach 20 KiB is still taken and one of
        // 40 KiB closes the reader.
        if (!Held.takeWithin(cost)) {
            if (after > AlwaysQueued)
                return closeWith(Why::ReadTooSlowly);
            Held.takeAnyway(cost);
        }
        queue(std::move(frame), cost);
    }

    // The caller has already taken `cost` from the memory budget; onWritten or hardClose gives it
    // back.
    void queue(Outgoing frame, std::size_t cost) {
        Outbox.push_back({std::move(frame), cost});
        QueuedBytes += cost;
        addQueued(Loop, cost);
        writeNext();
    }

    void writeNext() {
        if (Writing || Outbox.empty() || Now == Phase::Gone)
            return;
        Writing = true;
        // The reference stays good while more frames are queued, as adding at the end of a deque
        // moves no element, and the front is removed only after its write.
        const Outgoing& frame = Outbox.front().Frame;
        const std::array<asio::const_buffer, 2> buffers{
            asio::buffer(frame.Header.data(), frame.HeaderBytes), asio::buffer(frame.Payload)};
        asio::async_write(Socket, buffers,
                          [self = shared_from_this()](beast::error_code failure, std::size_t) {
                              self->onWritten(failure);
                          });
    }

    // The counts are settled before the phase is looked at, because hardClose leaves the frame
    // being written to this handler.
    void onWritten(beast::error_code failure) {
        Writing = false;
        const bool closes = Outbox.front().Frame.Closes;
        QueuedBytes -= Outbox.front().Cost;
        takeQueued(Loop, Outbox.front().Cost);
        Held.giveBack(Outbox.front().Cost);
        Outbox.pop_front();
        if (Now == Phase::Gone)
            return;
        if (failure)
            return Now == Phase::Closing ? hardClose() : closeWith(Why::LinkEnded);
        if (closes) {
            // Its end is awaited, reading past what still comes, until the deadline.
            beast::error_code ignored;
            Socket.shutdown(tcp::socket::shutdown_send, ignored);
            return;
        }
        writeNext();
    }

    // Closing.

    // Refused before it is a WebSocket: only closed.
    void refuse(Why why) {
        noteRefusal(Loop.Shared, why, Address, secondsNow());
        hardClose();
    }

    // Closes it for `why`, and its room, and the room's other player, each told why.
    void closeWith(Why why) {
        // The first reason stands; later ones are neither logged nor told.
        if (Now == Phase::Gone || Now == Phase::Closing)
            return;
        noteRefusal(Loop.Shared, why, Address, secondsNow());
        leaveMeeting();
        // Moving the room out leaves InRoom empty, so nothing called from here can drop the room a
        // second time.
        if (const std::shared_ptr<Room> room = std::move(InRoom)) {
            // Leaving on purpose, or being closed by the relay, ends the room even when it was
            // paired.
            if (why == Why::LinkEnded && room->Paired)
                return waitForReturn(room);
            dropRoom(Loop, room);
            if (const std::shared_ptr<Connection> other = room->Members[1 - Side].lock())
                other->closedWithPartner(why);
        }
        closeTelling(toldToIt(why));
    }

    // A link of a room both came to broke: the other is told so and closed, and the room waits
    // for both to come back, for a while.
    void waitForReturn(const std::shared_ptr<Room>& room) {
        // The seat is emptied by hand because this object lives on until its last handler has run
        // and would still look seated.
        room->Members[Side].reset();
        if (const std::shared_ptr<Connection> other = room->Members[1 - Side].lock()) {
            room->Members[1 - Side].reset();
            // Cleared before the close, as hardClose would drop the room that is meant to wait.
            other->InRoom.reset();
            other->closeTelling(toldToComeBack());
        }
        // Only the first break sets the time. Broken at second 100 the room waits until 120; if
        // the one that came back breaks at 110, it is still 120.
        if (room->ReturnBy == 0) {
            room->ReturnBy = secondsNow() + ComeBackSeconds;
            room->Expiry = std::make_shared<asio::steady_timer>(
                Loop.Io, std::chrono::duration_cast<asio::steady_timer::duration>(
                             std::chrono::duration<double>(ComeBackSeconds)));
            // The room owns the timer, so the handler holds the room weakly: a dropped room can go
            // at once.
            room->Expiry->async_wait(
                [&loop = Loop, weak = std::weak_ptr<Room>(room)](beast::error_code failure) {
                    if (const std::shared_ptr<Room> late = weak.lock(); late && !failure)
                        noComeBack(loop, late);
                });
        }
        closeTelling(toldToIt(Why::LinkEnded));
    }

    void closedWithPartner(Why why) {
        if (Now == Phase::Gone || Now == Phase::Closing)
            return;
        // The caller has already dropped the room. The reason is not noted again either, as it
        // belongs to the other connection.
        InRoom.reset();
        closeTelling(toldToPartner(why));
    }

    // What was queued before goes first: a game's last message reaches the other.
    void closeTelling(const Told& told) {
        if (told.Code == 0)
            return hardClose();
        // send refuses frames from now on, so the close frame is the last in the queue.
        Now = Phase::Closing;
        Outgoing frame = closeFrame(told.Code, told.Reason);
        const std::size_t cost = frame.HeaderBytes + frame.Payload.capacity() + FrameBytes;
        // Taken past the budget, since even a full relay must be able to say why it closes.
        Held.takeAnyway(cost);
        // Bounds the time for the queue to drain and for the other side to end.
        armDeadline(secondsNow() + Loop.Limits.CloseSeconds);
        queue(std::move(frame), cost);
    }

    void hardClose() {
        if (Now == Phase::Gone)
            return;
        // Set first, so that handlers ended by the steps below find nothing left to do.
        Now = Phase::Gone;
        leaveMeeting();
        uncount();
        if (const std::shared_ptr<Room> room = std::move(InRoom))
            dropRoom(Loop, room);
        // The cancelled wait also lets go of its hold on this connection.
        Deadline.cancel();
        beast::error_code ignored;
        Socket.shutdown(tcp::socket::shutdown_both, ignored);
        Socket.close(ignored);
        // The frame being written stays until its write ends.
        while (Outbox.size() > (Writing ? 1 : 0)) {
            QueuedBytes -= Outbox.back().Cost;
            takeQueued(Loop, Outbox.back().Cost);
            Held.giveBack(Outbox.back().Cost);
            Outbox.pop_back();
        }
    }

    // One in Closing is left to finish, with its own deadline as the limit.
    void stop() {
        if (Now == Phase::InRoom)
            closeWith(Why::Stopping);
        else if (Now != Phase::Closing)
            hardClose();
    }

    // Deadlines: to say what it wants and be in a room, to hear something, to be closed.

    void armDeadline(double at) {
        const double seconds = std::max(0.0, at - secondsNow());
        // Setting a new time cancels the wait before it, whose handler then gets a failure and
        // does nothing. A time already past fires at once, but still through the loop.
        Deadline.expires_after(std::chrono::duration_cast<asio::steady_timer::duration>(
            std::chrono::duration<double>(seconds)));
        Deadline.async_wait([self = shared_from_this()](beast::error_code failure) {
            if (!failure)
                self->onDeadline();
        });
    }

    void onDeadline() {
        switch (Now) {
        case Phase::Asking:
        case Phase::Accepting:
            return refuse(Why::TooSlowToAsk);
        case Phase::Waiting:
            return waitForTurn();
        case Phase::InRoom:
            // Frames move LastHeard without touching the timer. With 120 idle seconds and a frame
            // at 50, the timer wakes at 120, sees that 170 is the limit and sleeps until then.
            if (secondsNow() >= LastHeard + Loop.Limits.IdleSeconds)
                return closeWith(Why::NothingCame);
            return armDeadline(LastHeard + Loop.Limits.IdleSeconds);
        case Phase::Closing:
            return hardClose();
        case Phase::Gone:
            return;
        }
    }

    void leaveMeeting() {
        if (!Meeting)
            return;
        Loop.Meeting.erase(InMeeting);
        Meeting = false;
    }

    void uncount() {
        if (!Counted)
            return;
        Counted = false;
        release(Loop.Shared, Address);
    }
};

namespace {

// The time to come back is over: one that came back alone is told the other's link broke.
void noComeBack(RelayLoop& loop, const std::shared_ptr<Room>& room) {
    // Both came back just as the timer ran out.
    if (room->ReturnBy == 0)
        return;
    dropRoom(loop, room);
    for (const std::weak_ptr<Connection>& member : room->Members)
        if (const std::shared_ptr<Connection> back = member.lock())
            back->closedWithPartner(Why::LinkEnded);
}

// Runs on the home loop's thread. The join keeps the place it was admitted with, so a way out
// before the Connection exists must release that place itself.
void adopt(RelayLoop& home, HandedOver& handed) {
    tcp::socket socket(home.Io);
    beast::error_code failure;
    socket.assign(tcp::v4(), handed.Descriptor, failure);
    if (failure)
        return release(home.Shared, handed.Address);
    // Set before the next return, or both the socket and HandedOver would close the descriptor.
    handed.Descriptor = -1; // the socket's now
    if (home.Stopping)
        return release(home.Shared, handed.Address);
    auto connection = std::make_shared<Connection>(home, std::move(socket), handed.Address);
    connection->resume(handed);
}

} // namespace

void Connection::handOver(RelayLoop& home) {
    beast::error_code failure;
    Deadline.cancel();
    const int descriptor = Socket.release(failure);
    if (failure)
        return refuse(Why::LinkEnded);
    // Not hardClose, which would shut the link and give back the place that travels with the join.
    Now = Phase::Gone;
    Counted = false;
    leaveMeeting();
    // Shared because HandedOver cannot be copied; if the posted handler is destroyed unrun, the
    // socket is closed with it.
    auto handed = std::make_shared<HandedOver>(descriptor, Address, std::move(Ask),
                                               std::move(Target), AskedBy);
    asio::post(home.Io, [&home, handed] { adopt(home, *handed); });
}

void takeConnection(RelayLoop& loop, tcp::socket socket) {
    beast::error_code unknown;
    const tcp::endpoint peer = socket.remote_endpoint(unknown);
    // The other side has gone already; the socket closes as it goes out of scope.
    if (unknown)
        return;
    const std::string address = peer.address().to_string();
    Admission admission = admit(loop.Shared, address);
    // Tried once more only: another loop may take the freed place first, and the answer is then
    // Full again.
    if (admission == Admission::Full && makeWay(loop))
        admission = admit(loop.Shared, address);
    if (admission == Admission::TooManyFromAddress)
        return noteRefusal(loop.Shared, Why::TooManyConnections, address, secondsNow());
    if (admission == Admission::Full)
        return noteRefusal(loop.Shared, Why::RelayFull, address, secondsNow());
    // No one keeps the pointer here; the read and the deadline that start sets going hold the
    // connection.
    std::make_shared<Connection>(loop, std::move(socket), address)->start();
}

bool makeWay(RelayLoop& loop) {
    if (loop.Meeting.empty())
        return false;
    // refuse gives the place back at once, even though the object lives until its handlers have
    // run.
    loop.Meeting.front()->refuse(Why::MadeWay);
    return true;
}

void closeEveryone(RelayLoop& loop, bool atOnce) {
    // Holds them all first, so that none is destroyed and leaves Everyone during the walk.
    // Stopping one closes its partner as well, whose own turn then does nothing.
    std::vector<std::shared_ptr<Connection>> everyone;
    for (Connection* connection : loop.Everyone)
        everyone.push_back(connection->shared_from_this());
    for (const std::shared_ptr<Connection>& connection : everyone) {
        if (atOnce)
            connection->hardClose();
        else
            connection->stop();
    }
}

} // namespace relay
