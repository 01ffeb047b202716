#pragma once
// A host around any host for a game played by two in two places. Every frame it sends the keys
// its own host took and plays, at frame F, the keys both sides took at F - Delay, the host's
// first; it waits for the other side's frame before going on. When the link drops, the other
// side stalls too long, a message cannot be read or the two games differ, it says so and the
// game goes on as a local one.
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "around/network/lockstep.hpp"
#include "around/network/session.hpp"
#include "around/network/transport.hpp"
#include "platform/host.hpp"

namespace net {

// Where the messages for the player go: stderr or the host's own window, never the game's screen.
using Notice = std::function<void(const std::string& text)>;

inline constexpr long CheckEveryFrames = 60;

struct LockstepHost : Host {
    LockstepHost(Host& inner, std::unique_ptr<Transport> link, const Session& session, Notice say);

    bool frame(const Screen& screen, std::deque<std::string>& keys, double gameSeconds) override;
    // The host's clock at the start, moved on by game time: the same in both games.
    double secondsSinceMidnight(double gameSeconds) override;
    void pageWaits(const PageAnswers& answers) override { Inner.pageWaits(answers); }
    void keepAlive(const Screen& screen, double gameSeconds, const std::string& notice) override {
        Inner.keepAlive(screen, gameSeconds, notice);
    }

    Host& Inner;
    std::unique_ptr<Transport> Link;
    Lockstep Schedule;
    double StartOfDay;
    Notice Say;
    bool Connected = true;
    long Frame = 0;                 // the frame being played
    std::deque<std::string> Unsent; // keys taken here past a frame's share
    double WaitStepSeconds = 0.05;  // one wait for the other side
    double StallNoticeSeconds = 1;  // waiting this long is said
    double GiveUpSeconds = 15;      // and this long ends the shared game
    // Called once the game goes on here alone: more to say of it.
    std::function<std::string()> WentAlone;
};

} // namespace net
