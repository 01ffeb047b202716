/*
 * Holds both sides' keys until their frame comes, and pairs the two sides' hashes. A frame without
 * keys has no entry in Local or Remote, so RemoteFrames, not the map, tells what has arrived.
 * frameReady has to be asked before keysDueAt, which cannot tell a frame not yet received from one
 * without keys.
 */
#include "around/network/lockstep.hpp"

namespace net {

namespace {

void appendTaken(std::vector<std::string>& out, std::map<long, std::vector<std::string>>& keys,
                 long frame) {
    const auto found = keys.find(frame);
    if (found == keys.end())
        return;
    for (std::string& key : found->second)
        out.push_back(std::move(key));
    keys.erase(found);
}

} // namespace

void recordLocalKeys(Lockstep& lockstep, long frame, std::vector<std::string> keys) {
    if (!keys.empty())
        lockstep.Local[frame] = std::move(keys);
}

bool acceptRemoteKeys(Lockstep& lockstep, long frame, std::vector<std::string> keys) {
    if (frame != lockstep.RemoteFrames)
        return false;
    // Frames without keys count too; otherwise frameReady would wait for them without end.
    ++lockstep.RemoteFrames;
    if (!keys.empty())
        lockstep.Remote[frame] = std::move(keys);
    return true;
}

// With Delay 3, frame 10 needs the keys of frame 7, so RemoteFrames must be at least 8. Frames 0
// to 2 need nothing from the other side.
bool frameReady(const Lockstep& lockstep, long frame) {
    return frame - lockstep.Delay < lockstep.RemoteFrames;
}

std::vector<std::string> keysDueAt(Lockstep& lockstep, long frame) {
    std::vector<std::string> due;
    const long taken = frame - lockstep.Delay;
    auto& host = lockstep.IsHost ? lockstep.Local : lockstep.Remote;
    auto& guest = lockstep.IsHost ? lockstep.Remote : lockstep.Local;
    appendTaken(due, host, taken);
    appendTaken(due, guest, taken);
    return due;
}

std::vector<std::string> keysLeft(Lockstep& lockstep) {
    std::vector<std::string> left;
    while (!lockstep.Local.empty() || !lockstep.Remote.empty()) {
        long first =
            lockstep.Local.empty() ? lockstep.Remote.begin()->first : lockstep.Local.begin()->first;
        if (!lockstep.Remote.empty() && lockstep.Remote.begin()->first < first)
            first = lockstep.Remote.begin()->first;
        // Adding Delay cancels the subtraction in keysDueAt. The frame is in at least one map, so
        // every round erases something and the loop ends.
        for (std::string& key : keysDueAt(lockstep, first + lockstep.Delay))
            left.push_back(std::move(key));
    }
    return left;
}

// The first hash for a frame waits in its own side's map; the second is compared with it and
// erases it, so only unpaired hashes stay.
CheckResult recordCheck(Lockstep& lockstep, bool local, long frame, std::uint64_t hash) {
    auto& mine = local ? lockstep.LocalChecks : lockstep.RemoteChecks;
    auto& theirs = local ? lockstep.RemoteChecks : lockstep.LocalChecks;
    const auto other = theirs.find(frame);
    if (other == theirs.end()) {
        mine[frame] = hash;
        return CheckResult::Waiting;
    }
    const bool same = other->second == hash;
    theirs.erase(other);
    return same ? CheckResult::Same : CheckResult::Different;
}

} // namespace net
