#pragma once
// The schedule of a game played by two: keys taken at frame F on either side enter both games'
// queues at frame F + Delay, the host's before the guest's.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace net {

struct Lockstep {
    long Delay = 1; // frames between taking a key and playing it, at least 1
    bool IsHost = false;
    long RemoteFrames = 0; // frames of the other side received, all before this one
    std::map<long, std::vector<std::string>> Local, Remote;  // keys by the frame they were taken
    std::map<long, std::uint64_t> LocalChecks, RemoteChecks; // hashes by frame
};

void recordLocalKeys(Lockstep& lockstep, long frame, std::vector<std::string> keys);
// False when the frame is not the next one expected.
bool acceptRemoteKeys(Lockstep& lockstep, long frame, std::vector<std::string> keys);
// Whether everything the game needs at `frame` has come.
bool frameReady(const Lockstep& lockstep, long frame);
// The keys to play at `frame`, host's first; forgets them.
std::vector<std::string> keysDueAt(Lockstep& lockstep, long frame);
// Every key still waiting, by frame, host's first at each: what a game playing on alone keeps.
std::vector<std::string> keysLeft(Lockstep& lockstep);

enum class CheckResult { Waiting, Same, Different };
// Records a hash of one side and compares it with the other side's for the frame when both came.
CheckResult recordCheck(Lockstep& lockstep, bool local, long frame, std::uint64_t hash);

} // namespace net
