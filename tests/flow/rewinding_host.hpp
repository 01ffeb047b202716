#pragma once
// A game with random keys of both colours whose play is taken back at random moments and
// played again: every frame, first played or played again, against a straight run's. For the
// flow's test and for the same in WebAssembly under node.
#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <random>
#include <string_view>
#include <vector>

#include "flow/start_up.hpp"
#include "platform/rewind.hpp"
#include "platform/screen/screen.hpp"
#include "rules/game.hpp"
#include "support/test_support.hpp"

// The keys of both colours, the speed digits now and then, and rarely the boss and quit keys;
// on the pages, what leads back into play.
inline const std::vector<std::string> PlayKeys = {"t", "v", "d", "f", "c", "r", "i", "m", "j",
                                                  "k", "n", "u", "t", "v", "c", "r", "i", "m",
                                                  "n", "u", "1", "5", "9", "b", "q"};
inline const std::vector<std::string> PageKeys = {"3", "\r", "\r", "y", "a"};

inline std::uint64_t screenHash(const Screen& screen, double gameSeconds) {
    const std::string_view pixels(reinterpret_cast<const char*>(screen.Pixels.data()),
                                  screen.Pixels.size());
    return std::hash<std::string_view>{}(pixels) ^
           std::hash<double>{}(gameSeconds)*0x9e3779b97f4a7c15ull ^
           static_cast<std::uint64_t>(screen.Mode);
}

// A host that types random keys and, when asked to, takes play back 1 to 15 frames at random
// moments (at frames and where play is left) and plays on from there with the same keys. Every
// frame, first played or played again, is held against the straight run's.
struct RewindingHost : Host {
    RewindingHost(unsigned seed, long frames) : Random(seed), RunFrames(frames) {}

    std::mt19937 Random;
    const RewindingHost* Straight = nullptr; // the run to match; none: this is the straight run
    std::vector<std::vector<std::string>> KeysAt;        // the keys handed at each frame
    std::vector<std::uint64_t> Hashes;                   // the straight run's at each frame
    std::map<long, std::unique_ptr<PlaySnapshot>> Saved; // by the first frame after the save
    long Frame = 0;                                      // the frame the game calls next
    long Live = 0;                                       // the first frame never played
    long LeftAt = -1; // the live frame at which play was last left after going back
    bool InPlay = false;
    long RunFrames; // the straight run's
    long Rewinds = 0, FramesAgain = 0, Mismatches = 0, PlayFrames = 0;
    long FirstMismatch = -1;
    long LeavesTakenBack = 0;
    double ReplayFrom = -1;          // when play was last taken back, until it is live again
    double LongestReplaySeconds = 0; // from taking play back to the live frame again

    static double steadySeconds() {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    std::vector<std::string> typed() {
        std::vector<std::string> keys;
        const auto& from = InPlay ? PlayKeys : PageKeys;
        if (Random() % 3 == 0)
            keys.push_back(from[Random() % from.size()]);
        return keys;
    }
    // The snapshot to go back to from `frame` by `back` frames: the latest saved at or before.
    const std::pair<const long, std::unique_ptr<PlaySnapshot>>* savedBefore(long back) const {
        auto found = Saved.upper_bound(Frame - back);
        if (found == Saved.begin())
            return nullptr;
        return &*std::prev(found);
    }
    void rewind(long back) {
        const auto* to = savedBefore(back);
        if (to == nullptr)
            return;
        if (ReplayFrom < 0)
            ReplayFrom = steadySeconds();
        const long framesBack = Frame - to->first;
        Frame = to->first;
        Saved.erase(Saved.upper_bound(Frame), Saved.end());
        ++Rewinds;
        throw RewindRequested{to->second.get(), framesBack};
    }
    bool wantRewind() { return Straight != nullptr && InPlay && Random() % 12 == 0; }

    bool frame(const Screen& screen, std::deque<std::string>& keys, double gameSeconds) override {
        if (Frame == Live && wantRewind())
            rewind(1 + static_cast<long>(Random() % 15));
        const std::uint64_t hash = screenHash(screen, gameSeconds);
        if (Straight == nullptr) {
            Hashes.push_back(hash);
            KeysAt.push_back(typed());
        } else if (Frame >= static_cast<long>(Straight->Hashes.size())) {
            throw QuitRequested{};
        } else if (hash != Straight->Hashes[static_cast<std::size_t>(Frame)]) {
            if (Mismatches++ == 0)
                FirstMismatch = Frame;
        }
        if (Frame < Live)
            ++FramesAgain;
        else if (ReplayFrom >= 0) {
            LongestReplaySeconds = std::max(LongestReplaySeconds, steadySeconds() - ReplayFrom);
            ReplayFrom = -1;
        }
        PlayFrames += InPlay ? 1 : 0;
        const auto& source = Straight ? Straight->KeysAt : KeysAt;
        for (const std::string& key : source[static_cast<std::size_t>(Frame)])
            keys.push_back(key);
        Live = std::max(Live, ++Frame);
        if (Straight == nullptr && Frame >= RunFrames)
            throw QuitRequested{};
        return true;
    }
    double secondsSinceMidnight(double gameSeconds) override { return 9 * 3600 + gameSeconds; }
    void playRests(Rewindable& game) override {
        if (!InPlay)
            Saved.clear();
        InPlay = true;
        if (Straight != nullptr && (Saved.empty() || Saved.rbegin()->first < Frame))
            game.save(Saved[Frame]);
    }
    void playLeaves() override {
        // Once at each live frame: played again, the game leaves there as it did.
        if (Frame == Live && LeftAt != Live && wantRewind() && !Saved.empty()) {
            LeftAt = Live;
            ++LeavesTakenBack;
            rewind(1 + static_cast<long>(Random() % 15));
        }
        InPlay = false;
    }
};

inline void runOn(Host& host) {
    TestGame files; // for the game's directory
    Game game{host};
    game.File.Directory = files.dir;
    try {
        runProgram(game);
    } catch (const QuitRequested&) {
    }
}
