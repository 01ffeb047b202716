#include "around/network/rollback_resume.hpp"

#include <algorithm>
#include <optional>

#include "around/network/message.hpp"
#include "around/network/rollback_host.hpp"

namespace net {

namespace {

constexpr double AnswerSeconds = 5; // for the other's resume on a new link

// The other's last entry heard, from its resume; none when it is not this game's.
std::optional<long> otherResume(Transport& link, const std::string& secret) {
    std::string bytes;
    if (link.receive(bytes, AnswerSeconds) != Received::Message)
        return std::nullopt;
    const ReadResult read = decodeMessage(bytes);
    if (!read.Read || read.Read->Kind != MessageKind::Resume || read.Read->Text != secret)
        return std::nullopt;
    return static_cast<long>(read.Read->Number);
}

// The guest's resume first, then the host's answer: the other's last entry heard. One that
// heard past what was sent, or before what is kept, is not this game's other side.
std::optional<long> shakeHands(RollbackHost& host, Transport& link) {
    Message resume =
        messageOf(MessageKind::Resume, static_cast<std::uint32_t>(host.Schedule.Heard));
    resume.Text = host.Secret;
    const std::string mine = encodeMessage(resume);
    if (!host.Schedule.IsHost && !link.send(mine))
        return std::nullopt;
    const std::optional<long> heard = otherResume(link, host.Secret);
    if (!heard || *heard < host.HeardByOther || *heard > host.Schedule.Promised ||
        (host.Schedule.IsHost && !link.send(mine)))
        return std::nullopt;
    return heard;
}

// Every own entry after the other's last heard, in order: what went with the old link.
bool sendAgain(RollbackHost& host, Transport& link, long otherHeard) {
    for (auto kept = host.SentAgain.upper_bound(otherHeard); kept != host.SentAgain.end(); ++kept) {
        Message frame = messageOf(MessageKind::Frame, static_cast<std::uint32_t>(kept->first));
        frame.Keys = kept->second;
        if (!link.send(encodeMessage(frame)))
            return false;
    }
    return true;
}

} // namespace

bool takeLinkBack(RollbackHost& host) {
    host.Say("The link to the other player broke; waiting for it to come back...");
    for (double waited = 0; waited < host.ResumeSeconds; waited += host.RedialStepSeconds) {
        keepInnerAlive(host, WaitingNotice);
        std::unique_ptr<Transport> link = host.Again(host.RedialStepSeconds);
        if (!link)
            continue;
        const std::optional<long> heard = shakeHands(host, *link);
        if (!heard || !sendAgain(host, *link, *heard)) {
            link->close();
            continue;
        }
        host.Link = std::move(link);
        host.Say("The other player is back.");
        return true;
    }
    return false;
}

void keepSent(RollbackHost& host, long entry, const std::vector<std::string>& keys) {
    if (host.Again)
        host.SentAgain[entry] = keys;
}

void forgetHeardByOther(RollbackHost& host, long otherEntry) {
    // The other stamps an entry at most its delay past its live frame, and played that frame
    // at most its window past what it heard of this side.
    const long delay = std::max(host.Schedule.PageDelay, MostInputDelayFrames);
    const long heard = otherEntry - delay - MostRollbackFrames - 1;
    if (heard <= host.HeardByOther)
        return;
    host.HeardByOther = heard;
    host.SentAgain.erase(host.SentAgain.begin(), host.SentAgain.upper_bound(heard));
}

} // namespace net
