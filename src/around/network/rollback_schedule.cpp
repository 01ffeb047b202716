/*
 * Keeps both sides' keys in maps by entry and works out from Heard, Promised and Frame what may be
 * played, what was guessed and what must be played again. Own keys go through entryForKeys, then
 * stampOwnKeys; the other side's come in by hearOther. mayPlay is asked before playFrame, which
 * takes silence for keys not yet heard. After a wrong guess goBackTo winds Frame back and
 * playFrame reads the same stored keys again, so they must stay until forgetBefore drops them.
 */
#include "around/network/rollback_schedule.hpp"

#include <algorithm>

namespace net {

namespace {

void appendEntry(std::vector<std::string>& out, const KeysByEntry& keys, long entry) {
    const auto found = keys.find(entry);
    if (found != keys.end())
        out.insert(out.end(), found->second.begin(), found->second.end());
}

void takeEntry(std::vector<std::string>& out, KeysByEntry& keys, long entry) {
    const auto found = keys.find(entry);
    if (found == keys.end())
        return;
    for (std::string& key : found->second)
        out.push_back(std::move(key));
    keys.erase(found);
}

} // namespace

RollbackSchedule startSchedule(bool isHost, long pageDelay, long playDelay, long window) {
    RollbackSchedule schedule;
    schedule.IsHost = isHost;
    schedule.PageDelay = std::max(1L, pageDelay);
    schedule.PlayDelay = std::max(0L, playDelay);
    schedule.Window = std::max(0L, window);
    // With a PageDelay of 3, entries 0 to 2 count as stamped and heard, so those frames need no
    // message and the first key taken enters at 3.
    schedule.Promised = schedule.Heard = schedule.PageDelay - 1;
    return schedule;
}

long entryForKeys(const RollbackSchedule& schedule) {
    const long entry = schedule.Live + (schedule.InPlay ? schedule.PlayDelay : schedule.PageDelay);
    // With Promised at 15 and a PlayDelay of 1, keys wait until live frame 15, which gives entry
    // 16.
    return entry > schedule.Promised ? entry : NoFrame;
}

void stampOwnKeys(RollbackSchedule& schedule, long entry, std::vector<std::string> keys) {
    schedule.Promised = entry;
    if (!keys.empty())
        schedule.Own[entry] = std::move(keys);
}

bool hearOther(RollbackSchedule& schedule, long entry, std::vector<std::string> keys) {
    // A refused entry changes nothing. A gap means silence: with 10 heard, keys at 14 prove
    // guesses for 11 to 13 right and for 14 wrong.
    if (entry <= schedule.Heard || entry > schedule.Heard + LongestLeap)
        return false;
    schedule.Heard = entry;
    // Frames up to the entry were guessed right, but for keys at the entry itself.
    auto guessed = schedule.Guessed.begin();
    while (guessed != schedule.Guessed.end() && *guessed <= entry) {
        if (*guessed == entry && !keys.empty())
            schedule.Wrong = std::min(schedule.Wrong, entry);
        guessed = schedule.Guessed.erase(guessed);
    }
    if (!keys.empty())
        schedule.Other[entry] = std::move(keys);
    return true;
}

bool mayPlay(const RollbackSchedule& schedule) {
    return schedule.Frame - (schedule.InPlay ? schedule.Window : 0) <= schedule.Heard;
}

bool leavingTold(const RollbackSchedule& schedule) {
    return schedule.Heard >= schedule.Frame - 1 || schedule.Wrong != NoFrame;
}

std::vector<std::string> playFrame(RollbackSchedule& schedule) {
    const long frame = schedule.Frame++;
    std::vector<std::string> keys;
    const KeysByEntry& host = schedule.IsHost ? schedule.Own : schedule.Other;
    const KeysByEntry& guest = schedule.IsHost ? schedule.Other : schedule.Own;
    appendEntry(keys, host, frame);
    appendEntry(keys, guest, frame);
    if (frame > schedule.Heard)
        schedule.Guessed.insert(frame);
    // Frames played again after goBackTo leave Live alone until Frame passes it.
    schedule.Live = std::max(schedule.Live, schedule.Frame);
    return keys;
}

long firstOpenFrame(const RollbackSchedule& schedule) {
    return std::min(schedule.Heard + 1, schedule.Wrong);
}

// `frame` must not lie after Wrong, or the wrong guess is forgotten without being played again.
// Guesses from there on are dropped because playFrame notes those still unheard anew.
void goBackTo(RollbackSchedule& schedule, long frame) {
    schedule.Frame = frame;
    schedule.Wrong = NoFrame;
    schedule.Guessed.erase(schedule.Guessed.lower_bound(frame), schedule.Guessed.end());
}

void forgetBefore(RollbackSchedule& schedule, long frame) {
    for (KeysByEntry* keys : {&schedule.Own, &schedule.Other})
        keys->erase(keys->begin(), keys->lower_bound(frame));
}

// Hands over whatever is still stored, so entries already played must go through forgetBefore
// first. Each round takes the lowest entry of either map, so both end empty.
std::vector<std::string> keysLeft(RollbackSchedule& schedule) {
    std::vector<std::string> left;
    while (!schedule.Own.empty() || !schedule.Other.empty()) {
        long first = NoFrame;
        for (const KeysByEntry* keys : {&schedule.Own, &schedule.Other})
            if (!keys->empty())
                first = std::min(first, keys->begin()->first);
        takeEntry(left, schedule.IsHost ? schedule.Own : schedule.Other, first);
        takeEntry(left, schedule.IsHost ? schedule.Other : schedule.Own, first);
    }
    return left;
}

CheckAnswer compareCheck(RollbackSchedule& schedule, bool own, long frame, std::uint64_t hash) {
    auto& mine = own ? schedule.OwnChecks : schedule.OtherChecks;
    auto& theirs = own ? schedule.OtherChecks : schedule.OwnChecks;
    const auto other = theirs.find(frame);
    // The first hash for a frame waits; the second takes it out, equal or not.
    if (other == theirs.end()) {
        mine[frame] = hash;
        return CheckAnswer::Waiting;
    }
    const bool same = other->second == hash;
    theirs.erase(other);
    return same ? CheckAnswer::Same : CheckAnswer::Different;
}

} // namespace net
