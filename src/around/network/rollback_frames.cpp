// The network host's calls (rollback_host.hpp), on its state and its side of the link
// (rollback_link): apart from the link's file, which works on the same state.
#include "around/network/rollback_host.hpp"

#include <algorithm>
#include <cmath>

#include "around/network/message.hpp"
#include "around/network/rollback_link.hpp"
#include "around/network/rollback_resume.hpp"
#include "around/network/screen_hash.hpp"
#include "platform/time/pacing.hpp"

namespace net {

namespace {

constexpr double SecondsPerDay = 86400;
// Every second of play the least lead seen is held against the even one; a message waits up to
// a frame to be taken, on both sides alike, and the trip measured is the longest of a few.
constexpr long LeadLookFrames = 60;
constexpr double LeadSlack = 1;
constexpr double MostPaceStepFrames = 2;  // slower by at most this much a second
constexpr double PaceStepSeconds = 0.001; // of it at each frame

// The keys taken at the live frame, stamped and sent, unless their entry was promised already.
void stampAndSend(RollbackHost& host) {
    const long entry = entryForKeys(host.Schedule);
    if (entry == NoFrame)
        return;
    Message sent;
    sent.Kind = MessageKind::Frame;
    sent.Number = static_cast<std::uint32_t>(entry);
    sent.Keys = takeShare(host.Unsent);
    if (!sent.Keys.empty() && host.OnOwnKeys)
        host.OnOwnKeys(entry);
    stampOwnKeys(host.Schedule, entry, sent.Keys);
    keepSent(host, entry, sent.Keys);
    sendOrDrop(host, sent);
}

// The screen of the frame about to be played, kept until it is sure.
void noteScreen(RollbackHost& host, const Screen& screen, double gameSeconds) {
    const long frame = host.Schedule.Frame;
    if (frame > host.SureUpTo && (host.OnSure || frame % CheckEveryFrames == 0))
        host.Unsure[frame] = hashScreen(screen, gameSeconds);
}

// Screens that will stay as they are: compared with the other side's every 60 frames.
void tellSure(RollbackHost& host, long upTo) {
    auto next = host.Unsure.begin();
    while (next != host.Unsure.end() && next->first <= upTo) {
        const auto [frame, hash] = *next;
        next = host.Unsure.erase(next);
        host.SureUpTo = frame;
        if (host.OnSure)
            host.OnSure(frame, hash);
        if (frame % CheckEveryFrames != 0 || !host.Connected)
            continue;
        Message check;
        check.Kind = MessageKind::Check;
        check.Number = static_cast<std::uint32_t>(frame);
        check.Value = hash;
        sendOrDrop(host, check);
        takeCheck(host, true, frame, hash);
    }
}

void spareSaved(RollbackHost& host, bool newest) {
    SavedPlay& saved = newest ? host.Saved.back() : host.Saved.front();
    host.Spare.push_back(std::move(saved.State));
    if (newest)
        host.Saved.pop_back();
    else
        host.Saved.pop_front();
}

// Takes play back to the latest state saved before the first frame guessed wrong.
void goBack(RollbackHost& host) {
    RollbackSchedule& schedule = host.Schedule;
    while (!host.Saved.empty() && host.Saved.back().Frame > schedule.Wrong)
        spareSaved(host, true);
    if (host.Saved.empty()) { // never: the oldest kept is before any frame not heard
        sayGoodbye(host, "the games differ");
        playAlone(host, "This game could not go back to where the other player's keys came.");
        return;
    }
    const long to = host.Saved.back().Frame;
    const long framesBack = schedule.Frame - to;
    ++host.Figures.Rollbacks;
    host.Figures.FramesReplayed += schedule.Live - to;
    if (host.Now && host.ReplayStartedAt < 0)
        host.ReplayStartedAt = host.Now();
    goBackTo(schedule, to);
    host.Unsure.erase(host.Unsure.lower_bound(to), host.Unsure.end());
    throw RewindRequested{host.Saved.back().State.get(), framesBack};
}

void endReplay(RollbackHost& host) {
    if (host.ReplayStartedAt < 0)
        return;
    const double seconds = host.Now() - host.ReplayStartedAt;
    host.ReplayStartedAt = -1;
    host.Figures.ReplaySeconds += seconds;
    host.Figures.LongestReplaySeconds = std::max(host.Figures.LongestReplaySeconds, seconds);
}

// The other side's keys in the picture about to be shown.
void tellOtherShown(RollbackHost& host) {
    auto shown = std::partition(host.NotShown.begin(), host.NotShown.end(),
                                [&](long entry) { return entry >= host.Schedule.Frame; });
    if (host.OnOtherShown)
        for (auto entry = shown; entry != host.NotShown.end(); ++entry)
            host.OnOtherShown(*entry);
    host.NotShown.erase(shown, host.NotShown.end());
}

// Ahead of the other side by more than the one-way trip, this side slows by half the excess.
void evenPace(RollbackHost& host) {
    if (!host.Schedule.InPlay || ++host.LeadFrames < LeadLookFrames)
        return;
    const double excess = host.Lead - host.EvenLead;
    if (excess > LeadSlack && excess < LongestLeap)
        host.PaceShiftWanted += std::min(MostPaceStepFrames, excess / 2) * pacing::FrameSeconds;
    host.Lead = NoLead;
    host.LeadFrames = 0;
}

// A little at each frame, never a jolt.
void shiftPace(RollbackHost& host) {
    host.PaceShift = std::min(host.PaceShiftWanted, host.PaceShift + PaceStepSeconds);
}

bool innerFrame(RollbackHost& host, const Screen& screen, std::deque<std::string>& keys,
                double gameSeconds) {
    return host.Inner.frame(screen, keys, gameSeconds + host.PaceShift);
}

void handKeys(std::deque<std::string>& keys, std::vector<std::string> handed) {
    for (std::string& key : handed)
        keys.push_back(std::move(key));
}

// Once the shared game is over: the keys still waiting at once, then this side's as they come.
bool aloneFrame(RollbackHost& host, const Screen& screen, std::deque<std::string>& keys,
                double gameSeconds) {
    RollbackSchedule& schedule = host.Schedule;
    tellSure(host, NoFrame);
    forgetBefore(schedule, schedule.Frame);
    handKeys(keys, keysLeft(schedule));
    handKeys(keys, takeShare(host.Unsent));
    host.Unsent.clear();
    if (host.OnSure && schedule.Frame > host.SureUpTo)
        host.OnSure(schedule.Frame, hashScreen(screen, gameSeconds));
    host.SureUpTo = std::max(host.SureUpTo, schedule.Frame);
    schedule.Live = ++schedule.Frame;
    return innerFrame(host, screen, keys, gameSeconds);
}

// A frame played again after going back, or, on a page, one played after play was left while
// going back: its keys are known or waited for; the host underneath played it already.
bool replayFrame(RollbackHost& host, const Screen& screen, std::deque<std::string>& keys,
                 double gameSeconds) {
    RollbackSchedule& schedule = host.Schedule;
    if (!schedule.InPlay)
        waitForOtherSide(host, [&] { return mayPlay(schedule); });
    if (!host.Connected)
        return aloneFrame(host, screen, keys, gameSeconds);
    noteScreen(host, screen, gameSeconds);
    handKeys(keys, playFrame(schedule));
    return false;
}

bool liveFrame(RollbackHost& host, const Screen& screen, std::deque<std::string>& keys,
               double gameSeconds) {
    RollbackSchedule& schedule = host.Schedule;
    takeWaiting(host);
    if (host.Connected && schedule.InPlay && schedule.Wrong != NoFrame)
        goBack(host);
    endReplay(host);
    if (!host.Connected)
        return aloneFrame(host, screen, keys, gameSeconds);
    tellOtherShown(host);
    noteScreen(host, screen, gameSeconds);
    std::deque<std::string> taken;
    shiftPace(host);
    const bool shown = innerFrame(host, screen, taken, gameSeconds);
    for (std::string& key : taken)
        host.Unsent.push_back(std::move(key));
    stampAndSend(host);
    tellSure(host, firstOpenFrame(schedule));
    if (!mayPlay(schedule)) {
        ++host.Figures.WaitedFrames;
        waitForOtherSide(host, [&] { return mayPlay(schedule); });
    }
    if (!host.Connected) {
        handKeys(keys, keysLeft(schedule));
        handKeys(keys, takeShare(host.Unsent));
        host.Unsent.clear();
        schedule.Live = ++schedule.Frame;
        return shown;
    }
    evenPace(host);
    handKeys(keys, playFrame(schedule));
    if (!schedule.InPlay)
        forgetBefore(schedule, schedule.Frame);
    return shown;
}

} // namespace

RollbackHost::RollbackHost(Host& inner, std::unique_ptr<Transport> link, const Session& session,
                           PlayAhead ahead, Notice say)
    : Inner(inner), Link(std::move(link)),
      Schedule(startSchedule(session.IsHost, session.DelayFrames, ahead.InputDelayFrames,
                             ahead.RollbackFrames)),
      StartOfDay(session.StartOfDay), Say(std::move(say)),
      EvenLead(session.RoundTripSeconds / 2 / pacing::FrameSeconds), Secret(session.Secret) {}

// A quit request (the window closed, a stop signal) says goodbye to the other side.
bool RollbackHost::frame(const Screen& screen, std::deque<std::string>& keys, double gameSeconds) {
    LastScreen = &screen;
    LastSeconds = gameSeconds;
    try {
        if (!Connected)
            return aloneFrame(*this, screen, keys, gameSeconds);
        if (Schedule.Frame < Schedule.Live)
            return replayFrame(*this, screen, keys, gameSeconds);
        return liveFrame(*this, screen, keys, gameSeconds);
    } catch (const QuitRequested&) {
        sayGoodbye(*this, "left");
        throw;
    }
}

double RollbackHost::secondsSinceMidnight(double gameSeconds) {
    return std::fmod(StartOfDay + gameSeconds, SecondsPerDay);
}

void RollbackHost::playRests(Rewindable& game) {
    RollbackSchedule& schedule = Schedule;
    if (!Connected || schedule.Window == 0)
        return;
    if (!schedule.InPlay) {
        schedule.InPlay = true;
        while (!Saved.empty())
            spareSaved(*this, true);
    }
    if (Saved.empty() || Saved.back().Frame < schedule.Frame) {
        SavedPlay saved{schedule.Frame, nullptr};
        if (!Spare.empty()) {
            saved.State = std::move(Spare.back());
            Spare.pop_back();
        }
        game.save(saved.State);
        Saved.push_back(std::move(saved));
    }
    // Kept: the latest state before the first frame whose keys may still change, and after.
    const long open = firstOpenFrame(schedule);
    while (Saved.size() >= 2 && Saved[1].Frame <= open)
        spareSaved(*this, false);
    forgetBefore(schedule, Saved.front().Frame);
}

void RollbackHost::playLeaves() {
    RollbackSchedule& schedule = Schedule;
    if (!schedule.InPlay)
        return;
    endReplay(*this); // what follows is waiting, or a page
    try {
        if (Connected)
            waitForOtherSide(*this, [&] { return leavingTold(schedule); });
    } catch (const QuitRequested&) {
        sayGoodbye(*this, "left");
        throw;
    }
    if (Connected && schedule.Wrong != NoFrame) {
        ++Figures.LeavesTakenBack;
        goBack(*this);
    }
    ++Figures.Leaves;
    Figures.LeavesPlayingAgain += schedule.Frame < schedule.Live ? 1 : 0;
    schedule.InPlay = false;
    while (!Saved.empty())
        spareSaved(*this, true);
    tellSure(*this, firstOpenFrame(schedule));
}

} // namespace net
