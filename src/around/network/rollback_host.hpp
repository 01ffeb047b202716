#pragma once
// A host around any host for a game played by two in two places that feels like a game alone
// in play. On the pages it plays in lockstep: keys taken at frame F enter both
// games at F + the session's delay, and a frame waits for the other side's. In play (from the
// first rest point of the play loop until play is left) this side's keys enter after the input
// delay, 0 to 2 frames; the other's not yet heard are guessed as nothing, up to Window frames
// ahead; the game's state is kept at the play loop's rest points, and when the other side's keys
// for a frame played arrive and differ, play is taken back there and played again up to the
// present before the next picture. Play is left only once every frame played was heard. As in
// lockstep the screens are compared every 60 frames (once sure). A link that breaks is given
// back when it can be (rollback_resume); when the other leaves, the link does not come back,
// a message cannot be read or the games differ, it says so and the game goes on as a local one.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "around/network/notice.hpp"
#include "around/network/rollback_schedule.hpp"
#include "around/network/session.hpp"
#include "around/network/transport.hpp"
#include "platform/host.hpp"
#include "platform/rewind.hpp"

namespace net {

inline constexpr double NoLead = 1e9;
inline constexpr long CheckEveryFrames = 60;      // screens compared this often
inline constexpr long DefaultRollbackFrames = 15; // a quarter of a second
inline constexpr long MostRollbackFrames = 60;
inline constexpr long DefaultInputDelayFrames = 1;
inline constexpr long MostInputDelayFrames = 8;

// How this side plays ahead in play, its own choice: the other side's choice may differ.
struct PlayAhead {
    long RollbackFrames = DefaultRollbackFrames; // 0: play waits for every frame, as the pages do
    long InputDelayFrames = DefaultInputDelayFrames;
};

// A saved state of play: the state before the frame numbered Frame.
struct SavedPlay {
    long Frame = 0;
    std::unique_ptr<PlaySnapshot> State;
};

// What the bench reads.
struct RollbackFigures {
    long Rollbacks = 0;       // times play was taken back
    long FramesReplayed = 0;  // frames played again
    double ReplaySeconds = 0; // real time spent playing them again (with Now)
    double LongestReplaySeconds = 0;
    long WaitedFrames = 0;       // live frames that waited for the other side
    long Leaves = 0;             // times play was left
    long LeavesPlayingAgain = 0; // of them, while playing again: the other's keys came late
    long LeavesTakenBack = 0;    // leaving that took play back instead: a guess was wrong
};

struct RollbackHost : Host {
    RollbackHost(Host& inner, std::unique_ptr<Transport> link, const Session& session,
                 PlayAhead ahead, Notice say);

    bool frame(const Screen& screen, std::deque<std::string>& keys, double gameSeconds) override;
    double secondsSinceMidnight(double gameSeconds) override;
    void pageWaits(const PageAnswers& answers) override { Inner.pageWaits(answers); }
    void keepAlive(const Screen& screen, double gameSeconds, const std::string& notice) override {
        Inner.keepAlive(screen, gameSeconds + PaceShift, notice);
    }
    void playRests(Rewindable& game) override;
    void playLeaves() override;

    Host& Inner;
    std::unique_ptr<Transport> Link;
    RollbackSchedule Schedule;
    double StartOfDay;
    Notice Say;
    bool Connected = true;
    std::deque<std::string> Unsent;       // keys taken here not stamped yet
    std::map<long, std::uint64_t> Unsure; // this side's screen hashes of frames not sure yet
    long SureUpTo = -1;                   // the last frame whose screen is sure
    std::deque<SavedPlay> Saved;          // by frame, the oldest still needed first
    std::vector<std::unique_ptr<PlaySnapshot>> Spare; // saved states to reuse
    std::vector<long> NotShown; // entries of the other side heard with keys, not shown yet
    // Keeping the two sides' pace even: this side's frames are ahead of the other's by the
    // one-way trip when the two are even. Ahead by more, it slows its pace a little: the host
    // underneath is given game time this much later.
    double PaceShift = 0;
    double PaceShiftWanted = 0;
    double EvenLead = 0;  // frames
    double Lead = NoLead; // frames, the least seen lately
    long LeadFrames = 0;  // frames of play since the lead was last held against even
    double WaitStepSeconds = 0.05;
    double StallNoticeSeconds = 1;
    double GiveUpSeconds = 15;
    bool OtherEnded = false; // the other game said it ended by itself ("n" at "Play again?")
    // A link that breaks without a goodbye is given back when `Again` is set: tried for up to
    // ResumeSeconds, a step at a time, the two games then exchange what each heard last and
    // the keys the other lacks. Without it, a break ends the shared game at once.
    Redial Again;
    double ResumeSeconds = 15;
    double RedialStepSeconds = 0.25;
    std::string Secret;     // what a new link must present
    KeysByEntry SentAgain;  // own entries sent that the other may not have heard
    long HeardByOther = -1; // own entries up to this one the other surely heard
    // Called once the game goes on here alone: more to say of it.
    std::function<std::string()> WentAlone;

    // For tests and the bench. Every frame's screen hash once sure, in order; own keys stamped
    // for an entry at the live frame that took them; the other's keys of an entry in the picture
    // about to be shown; the steady clock, for the replays' times.
    std::function<void(long frame, std::uint64_t hash)> OnSure;
    std::function<void(long entry)> OnOwnKeys;
    std::function<void(long entry)> OnOtherShown;
    std::function<double()> Now;
    RollbackFigures Figures;
    double ReplayStartedAt = -1;
    const Screen* LastScreen = nullptr; // the screen and game time of the last frame, for the
    double LastSeconds = 0;             // host underneath while play waits to be left
};

inline constexpr const char* WaitingNotice = "Waiting for the other player...";

// The host underneath kept alive while this side waits, `notice` in its title; a window closed
// meanwhile ends the game as at any frame.
inline void keepInnerAlive(RollbackHost& host, const std::string& notice) {
    if (host.LastScreen != nullptr)
        host.keepAlive(*host.LastScreen, host.LastSeconds, notice);
}

} // namespace net
