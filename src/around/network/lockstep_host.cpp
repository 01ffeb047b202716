/*
 * Keeps two games in step by putting an exchange of messages between the inner host and the game's
 * key queue. Each connected frame takes the local keys, sends a share of them, now and then sends
 * a hash of the screen, then blocks until the other side's keys for the delayed frame are in.
 * Every failure ends in playAlone, which clears Connected; the loops and sends test that flag, and
 * the frame in progress then releases all the keys still held. From the next frame on, keys pass
 * straight through.
 */
#include "around/network/lockstep_host.hpp"

#include <cmath>

#include "around/network/message.hpp"
#include "around/network/screen_hash.hpp"

namespace net {

namespace {

constexpr double SecondsPerDay = 86400;
constexpr const char* WaitingNotice = "Waiting for the other player...";

// The way out of the shared game, taken at most once: later calls return at the Connected test, so
// the player is told a single reason. Connected is cleared before WentAlone and Say run, so they
// already see a local game.
void playAlone(LockstepHost& host, const std::string& why) {
    if (!host.Connected)
        return;
    host.Connected = false;
    host.Link->close();
    const std::string more = host.WentAlone ? " " + host.WentAlone() : "";
    host.Say(why + " The game goes on here alone." + more);
}

// Why the link went: what it knows, or else that the other left.
std::string goneBecause(LockstepHost& host, const std::string& otherwise) {
    const std::string why = host.Link->whyGone();
    return why.empty() ? otherwise : why;
}

// The reason is asked of the link before playAlone closes it. After the link is dropped this does
// nothing, so callers may send several messages in a row without testing in between.
void sendOrDrop(LockstepHost& host, const Message& message) {
    if (host.Connected && !host.Link->send(encodeMessage(message)))
        playAlone(host, goneBecause(host, "The other player has left."));
}

// The result of send is ignored, because the shared game is ending whether or not the message gets
// through.
void sayGoodbye(LockstepHost& host, const std::string& why) {
    Message bye;
    bye.Kind = MessageKind::Bye;
    bye.Text = why;
    if (host.Connected)
        host.Link->send(encodeMessage(bye));
}

// Called for hashes of both sides; whichever comes second for a frame makes the comparison. On a
// difference the goodbye goes first, since playAlone closes the link.
void takeCheck(LockstepHost& host, bool local, long frame, std::uint64_t hash) {
    if (recordCheck(host.Schedule, local, frame, hash) != CheckResult::Different)
        return;
    sayGoodbye(host, "the games differ");
    playAlone(host, "The two games no longer agree (at frame " + std::to_string(frame) + ").");
}

// Handles one message received during play. Anything unreadable, out of order or of a kind that
// has no place in play drops the link, because a single lost or altered frame would make the games
// differ.
void takeMessage(LockstepHost& host, const std::string& bytes) {
    ReadResult read = decodeMessage(bytes);
    if (!read.Read) {
        playAlone(host, "A message from the other game could not be read; the link is closed.");
        return;
    }
    Message& message = *read.Read;
    switch (message.Kind) {
    case MessageKind::Frame:
        if (!acceptRemoteKeys(host.Schedule, message.Number, std::move(message.Keys)))
            playAlone(host, "The other game sent a frame out of order; the link is closed.");
        break;
    case MessageKind::Check:
        takeCheck(host, false, message.Number, message.Value);
        break;
    case MessageKind::Bye:
        // This text must stay the same as the one takeCheck sends, or the player is told that the
        // other one left.
        playAlone(host, message.Text == "the games differ" ? "The two games no longer agree."
                                                           : "The other player has left.");
        break;
    default:
        playAlone(host, "The other game sent a message out of place; the link is closed.");
    }
}

// The window closed while waiting ends the game as it does at any frame.
void keepInnerAlive(LockstepHost& host, const Screen& screen, double gameSeconds,
                    const std::string& notice) {
    try {
        host.Inner.keepAlive(screen, gameSeconds, notice);
    } catch (const QuitRequested&) {
        sayGoodbye(host, "left");
        throw;
    }
}

// The host underneath is kept alive meanwhile: its window answers, and says the wait too.
void waitForOtherSide(LockstepHost& host, const Screen& screen, double gameSeconds) {
    // Counts only the waits that brought nothing, and is not reset by a message. With steps of
    // 0.05 the notice comes after about 20 empty waits and the end after about 300.
    double waited = 0;
    bool told = false;
    // A received message need not be the frame wanted, so the condition is tested again after each
    // one; playAlone ends the loop through Connected.
    while (host.Connected && !frameReady(host.Schedule, host.Frame)) {
        std::string bytes;
        switch (host.Link->receive(bytes, host.WaitStepSeconds)) {
        case Received::Message:
            takeMessage(host, bytes);
            break;
        case Received::Nothing:
            waited += host.WaitStepSeconds;
            if (!told && waited >= host.StallNoticeSeconds) {
                host.Say(WaitingNotice);
                told = true;
            }
            if (waited >= host.GiveUpSeconds)
                playAlone(host, "The other player has not answered for " +
                                    std::to_string(static_cast<int>(host.GiveUpSeconds)) +
                                    " seconds.");
            else
                keepInnerAlive(host, screen, gameSeconds, told ? WaitingNotice : "");
            break;
        case Received::Closed:
            playAlone(host, goneBecause(host, "The other player has left."));
            break;
        }
    }
    // Said only if the wait was announced, so short delays pass in silence.
    if (told && host.Connected)
        host.Say("The other player is back.");
}

// This frame's share of the keys taken here.
std::vector<std::string> takeShare(std::deque<std::string>& unsent) {
    std::vector<std::string> share;
    while (!unsent.empty() && share.size() < MaxKeysPerFrame) {
        // Empty and overlong keys are dropped, as decodeMessage refuses a whole frame that holds
        // one and the other side would then close the link.
        if (!unsent.front().empty() && unsent.front().size() <= MaxKeyBytes)
            share.push_back(std::move(unsent.front()));
        unsent.pop_front();
    }
    return share;
}

} // namespace

LockstepHost::LockstepHost(Host& inner, std::unique_ptr<Transport> link, const Session& session,
                           Notice say)
    : Inner(inner), Link(std::move(link)), StartOfDay(session.StartOfDay), Say(std::move(say)) {
    // With a delay of 0 a frame would need the other side's keys of that same frame; a session
    // that asks for 0 gets 1.
    Schedule.Delay = std::max(1L, session.DelayFrames);
    Schedule.IsHost = session.IsHost;
}

bool LockstepHost::frame(const Screen& screen, std::deque<std::string>& keys, double gameSeconds) {
    // The inner host fills a queue of its own, so that local keys do not reach the game before
    // their delayed frame.
    std::deque<std::string> taken;
    bool shown = false;
    try {
        shown = Inner.frame(screen, taken, gameSeconds);
    } catch (const QuitRequested&) {
        // The other side is told at once and need not wait until it gives up; the exception then
        // goes on to end this game.
        sayGoodbye(*this, "left");
        throw;
    }
    if (!Connected) {
        for (std::string& key : taken)
            keys.push_back(std::move(key));
        return shown;
    }
    for (std::string& key : taken)
        Unsent.push_back(std::move(key));
    Message sent;
    sent.Kind = MessageKind::Frame;
    sent.Number = static_cast<std::uint32_t>(Frame);
    // Keys past the limit stay in Unsent and go out with later frames, in the order they were
    // taken.
    sent.Keys = takeShare(Unsent);
    // The schedule gets exactly the share that is sent, so both games play the same keys at the
    // same frame. It is a copy, as the message still needs them.
    recordLocalKeys(Schedule, Frame, sent.Keys);
    sendOrDrop(*this, sent);
    // Frames 0, 60, 120 and so on are checked. The hash is taken before this frame's keys are
    // handed over, at the same point on both sides.
    if (Frame % CheckEveryFrames == 0) {
        Message check;
        check.Kind = MessageKind::Check;
        check.Number = sent.Number;
        check.Value = hashScreen(screen, gameSeconds);
        sendOrDrop(*this, check);
        takeCheck(*this, true, Frame, check.Value);
    }
    waitForOtherSide(*this, screen, gameSeconds);
    // When the link has gone, keysLeft gives up all scheduled keys at once, this frame's among
    // them. Unsent holds keys taken later than those, so it has to follow.
    for (std::string& key : Connected ? keysDueAt(Schedule, Frame) : keysLeft(Schedule))
        keys.push_back(std::move(key));
    if (!Connected)
        for (std::string& key : Unsent)
            keys.push_back(std::move(key));
    if (!Connected)
        Unsent.clear();
    ++Frame;
    return shown;
}

// Wraps at midnight: a start of 86390 and 20 seconds of play give 86410, which becomes 10.
double LockstepHost::secondsSinceMidnight(double gameSeconds) {
    return std::fmod(StartOfDay + gameSeconds, SecondsPerDay);
}

} // namespace net
