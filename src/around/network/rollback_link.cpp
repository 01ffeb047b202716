#include "around/network/rollback_link.hpp"

#include <algorithm>

#include "around/network/rollback_host.hpp"
#include "around/network/rollback_resume.hpp"

namespace net {

namespace {

// How far this side's live frame is past the other's when it stamped an entry in play.
void noteLead(RollbackHost& host, long entry) {
    const RollbackSchedule& schedule = host.Schedule;
    if (!schedule.InPlay)
        return;
    const double lead = static_cast<double>(schedule.Live - (entry - schedule.PlayDelay));
    host.Lead = std::min(host.Lead, lead);
}

void takeFrame(RollbackHost& host, Message& message) {
    const long entry = message.Number;
    const bool keys = !message.Keys.empty();
    if (!hearOther(host.Schedule, entry, std::move(message.Keys))) {
        playAlone(host, "The other game sent a frame out of order; the link is closed.");
        return;
    }
    if (keys)
        host.NotShown.push_back(entry);
    noteLead(host, entry);
    forgetHeardByOther(host, entry);
}

void takeMessage(RollbackHost& host, const std::string& bytes) {
    ReadResult read = decodeMessage(bytes);
    if (!read.Read) {
        playAlone(host, "A message from the other game could not be read; the link is closed.");
        return;
    }
    Message& message = *read.Read;
    switch (message.Kind) {
    case MessageKind::Frame:
        takeFrame(host, message);
        break;
    case MessageKind::Check:
        takeCheck(host, false, message.Number, message.Value);
        break;
    case MessageKind::Bye:
        if (message.Text == "ended") {
            // The other game ended by itself, as this one will at the same frame with the keys
            // heard already: nothing to say, and its link's end that follows is no leaving.
            host.OtherEnded = true;
            break;
        }
        playAlone(host, message.Text == "the games differ" ? "The two games no longer agree."
                                                           : "The other player has left.");
        break;
    default:
        playAlone(host, "The other game sent a message out of place; the link is closed.");
    }
}

} // namespace

void playAlone(RollbackHost& host, const std::string& why) {
    if (!host.Connected)
        return;
    host.Connected = false;
    host.Link->close();
    if (host.OtherEnded)
        return;
    const std::string more = host.WentAlone ? " " + host.WentAlone() : "";
    host.Say(why + " The game goes on here alone." + more);
}

std::string goneBecause(RollbackHost& host, const std::string& otherwise) {
    const std::string why = host.Link->whyGone();
    return why.empty() ? otherwise : why;
}

void sendOrDrop(RollbackHost& host, const Message& message) {
    if (!host.Connected || host.Link->send(encodeMessage(message)))
        return;
    // What the other sent before its end is read first: a goodbye there is a leaving, not a
    // break. Reading may have found the end and taken the link back already.
    const Transport* failed = host.Link.get();
    takeWaiting(host);
    if (host.Connected && host.Link.get() == failed)
        linkBroke(host);
}

void linkBroke(RollbackHost& host) {
    if (!host.Connected)
        return;
    if (host.OtherEnded || !host.Again || host.Secret.empty() || !host.Link->mayComeBack()) {
        playAlone(host, goneBecause(host, "The other player has left."));
        return;
    }
    if (takeLinkBack(host))
        return;
    host.Again = nullptr; // what waits for a new link (a door, a room) goes
    // What the old link knows now (the relay has stopped...), or else that it did not come back.
    const std::string notBack = "The link to the other player broke and did not come back within " +
                                std::to_string(static_cast<int>(host.ResumeSeconds)) + " seconds.";
    playAlone(host, goneBecause(host, notBack));
}

void sayGoodbye(RollbackHost& host, const std::string& why) {
    Message bye;
    bye.Kind = MessageKind::Bye;
    bye.Text = why;
    if (host.Connected)
        host.Link->send(encodeMessage(bye));
}

void takeCheck(RollbackHost& host, bool own, long frame, std::uint64_t hash) {
    if (compareCheck(host.Schedule, own, frame, hash) != CheckAnswer::Different)
        return;
    sayGoodbye(host, "the games differ");
    playAlone(host, "The two games no longer agree (at frame " + std::to_string(frame) + ").");
}

void takeWaiting(RollbackHost& host) {
    std::string bytes;
    while (host.Connected) {
        switch (host.Link->receive(bytes, 0)) {
        case Received::Message:
            takeMessage(host, bytes);
            break;
        case Received::Nothing:
            return;
        case Received::Closed:
            linkBroke(host);
            break;
        }
    }
}

void waitForOtherSide(RollbackHost& host, const std::function<bool()>& ready) {
    double waited = 0;
    bool told = false;
    while (host.Connected && !ready()) {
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
            if (waited >= host.GiveUpSeconds && host.Again) {
                waited = 0; // a silent link is taken for a broken one
                linkBroke(host);
                told = false; // coming back says so
            } else if (waited >= host.GiveUpSeconds)
                playAlone(host, "The other player has not answered for " +
                                    std::to_string(static_cast<int>(host.GiveUpSeconds)) +
                                    " seconds.");
            else
                keepInnerAlive(host, told ? WaitingNotice : "");
            break;
        case Received::Closed:
            linkBroke(host);
            told = false;
            break;
        }
    }
    if (told && host.Connected)
        host.Say("The other player is back.");
}

std::vector<std::string> takeShare(std::deque<std::string>& unsent) {
    std::vector<std::string> share;
    while (!unsent.empty() && share.size() < MaxKeysPerFrame) {
        if (!unsent.front().empty() && unsent.front().size() <= MaxKeyBytes)
            share.push_back(std::move(unsent.front()));
        unsent.pop_front();
    }
    return share;
}

} // namespace net
