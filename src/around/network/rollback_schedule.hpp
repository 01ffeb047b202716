#pragma once
// The schedule of a game played by two that plays on ahead of the other side in play. Each side
// stamps the keys it takes with the frame they enter both games at (its "entry"), the host's
// before the guest's at each, and promises that no other keys of its own enter up to there. On
// the pages an entry lies PageDelay frames ahead and a frame waits until the other side's keys
// for it are heard, as in lockstep; in play it lies PlayDelay frames ahead and a frame may be
// played up to Window frames past what was heard, guessing that the other pressed nothing.
// A guess proved wrong takes play back (platform/rewind.hpp) to the first frame it was wrong.
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace net {

inline constexpr long NoFrame = std::numeric_limits<long>::max();
// An entry of the other side's lies at most this far past the last heard.
inline constexpr long LongestLeap = 512;

using KeysByEntry = std::map<long, std::vector<std::string>>;

struct RollbackSchedule {
    bool IsHost = false;
    long PageDelay = 1; // frames from taking a key to playing it, on the pages
    long PlayDelay = 0; // and in play
    long Window = 15;   // frames play may run past the other side's last heard
    bool InPlay = false;
    long Frame = 0;    // the frame the game plays next
    long Live = 0;     // the first frame not played live yet (shown, keys taken)
    long Promised = 0; // own keys are stamped up to this entry
    long Heard = 0;    // the other side's are known up to this entry
    KeysByEntry Own, Other;
    std::set<long> Guessed; // frames played before the other side's keys for them were heard
    long Wrong = NoFrame;   // the first frame played with a guess since proved wrong
    std::map<long, std::uint64_t> OwnChecks, OtherChecks; // screen hashes by frame
};

// A schedule at frame 0: the first PageDelay entries of both sides are empty.
RollbackSchedule startSchedule(bool isHost, long pageDelay, long playDelay, long window);

// Where keys taken at the live frame enter: NoFrame while that entry was promised already (play
// came after a page's longer delay), and the keys wait.
long entryForKeys(const RollbackSchedule& schedule);
void stampOwnKeys(RollbackSchedule& schedule, long entry, std::vector<std::string> keys);
// False when the entry is out of order. Notes a wrong guess.
bool hearOther(RollbackSchedule& schedule, long entry, std::vector<std::string> keys);
// Whether the frame the game plays next may be played with what was heard.
bool mayPlay(const RollbackSchedule& schedule);
// Whether leaving play can be told: every frame played so far was heard, or a guess was wrong.
bool leavingTold(const RollbackSchedule& schedule);
// The keys of the frame the game plays next, host's first; guesses where not heard. Then the
// next frame.
std::vector<std::string> playFrame(RollbackSchedule& schedule);
// The first frame whose keys may still change, where play may have to go back to: the screens
// up to this frame's are sure.
long firstOpenFrame(const RollbackSchedule& schedule);
// Back to `frame` (a saved state before it): what was played from there on is played again.
void goBackTo(RollbackSchedule& schedule, long frame);
// Forgets keys of entries before `frame`, played for good.
void forgetBefore(RollbackSchedule& schedule, long frame);
// Every key not played yet, by entry, host's first at each; forgets them: what a game playing
// on alone keeps.
std::vector<std::string> keysLeft(RollbackSchedule& schedule);

enum class CheckAnswer { Waiting, Same, Different };
// A sure screen's hash of one side against the other's for the same frame.
CheckAnswer compareCheck(RollbackSchedule& schedule, bool own, long frame, std::uint64_t hash);

} // namespace net
