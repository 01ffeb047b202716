#pragma once
// One of two games of a network test in one process: its own directory, the headless host
// typing random keys from a fixed seed, the network host over a link given.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <thread>
#include <utility>

#include "around/network/handshake.hpp"
#include "around/network/rollback_host.hpp"
#include "around/network/screen_hash.hpp"
#include "flow/start_up.hpp"
#include "hosts/headless/headless_host.hpp"
#include "network/random_keys.hpp"
#include "records/key_file.hpp"
#include "records/score_file.hpp"
#include "rules/game.hpp"
#include "support/test_support.hpp"

namespace net {
inline double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// One of the two games: its own directory, headless, typing random keys.
struct NetPlayer {
    NetPlayer(unsigned keySeed, double startOfDay, double stopAt,
              const std::vector<std::string>& keys = SomeKeys)
        : Keys(keys), Dir(std::filesystem::temp_directory_path() /
                          ("tamborel-net-" + std::to_string(keySeed) + "-" +
                           std::to_string(reinterpret_cast<std::uintptr_t>(this)))),
          Random(keySeed) {
        std::filesystem::create_directories(Dir);
        Inner.StartOfDay = startOfDay;
        Inner.StopAt = stopAt;
        Inner.OnFrame = [this](HeadlessHost&, const Screen& screen, std::deque<std::string>& keys,
                               double seconds) {
            if (HashEveryFrame)
                Hashes.push_back(hashScreen(screen, seconds));
            if (Random() % 4 == 0)
                keys.push_back(Keys[Random() % Keys.size()]);
        };
    }
    ~NetPlayer() {
        std::error_code ignored;
        std::filesystem::remove_all(Dir, ignored);
    }
    void play(std::unique_ptr<Transport> link, const Session& session) {
        // In lockstep throughout: every frame the host underneath shows is played for good.
        RollbackHost net(Inner, std::move(link), session, PlayAhead{0, 0},
                         [this](const std::string& text) { Notices.push_back(text); });
        // Unpaced games on a busy machine may wait long for each other; only a fault gives up.
        net.GiveUpSeconds = 600;
        runOn(net);
        Frames = net.Schedule.Frame;
    }
    // Playing ahead: the screens compared are the sure ones, and the host underneath only
    // types.
    void playAhead(std::unique_ptr<Transport> link, const Session& session, PlayAhead ahead) {
        RollbackHost net(Inner, std::move(link), session, ahead,
                         [this](const std::string& text) { Notices.push_back(text); });
        net.GiveUpSeconds = 600;
        net.OnSure = [this](long, std::uint64_t hash) { Hashes.push_back(hash); };
        if (Prepare)
            Prepare(net);
        HashEveryFrame = false;
        runOn(net);
        Frames = net.Schedule.Frame;
        Rollbacks = net.Figures.Rollbacks;
    }
    void runOn(Host& net) {
        Game game{net};
        game.File.Directory = Dir;
        try {
            runProgram(game);
        } catch (const QuitRequested&) {
        }
    }
    const std::vector<std::string>& Keys;
    std::filesystem::path Dir;
    std::mt19937 Random;
    HeadlessHost Inner;
    std::vector<std::uint64_t> Hashes;
    std::vector<std::string> Notices;
    long Frames = 0;
    long Rollbacks = 0;
    bool HashEveryFrame = true;
    std::function<void(RollbackHost&)> Prepare; // before play, playing ahead
};

// Only the end may part two games: no stall, difference or bad message on the way.
inline void expectNoFault(const NetPlayer& host, const NetPlayer& guest) {
    for (const NetPlayer* side : {&host, &guest})
        for (const std::string& notice : side->Notices)
            for (const char* fault : {"not answered", "no longer agree", "could not be read",
                                      "out of order", "out of place"})
                EXPECT_EQ(notice.find(fault), std::string::npos) << notice;
}

inline void writeShared(const std::filesystem::path& dir, const SharedFiles& files) {
    if (files.Scores)
        writeBytes(dir / ScoreFileName, *files.Scores);
    if (files.Keyboard)
        writeBytes(dir / KeyboardFileName, *files.Keyboard);
}

struct PairMet {
    Meeting Host, Guest;
};
using PlaySide = std::function<void(NetPlayer&, std::unique_ptr<Transport>, const Session&)>;

// Two games meet over the two ends, the host offering `files` and a delay of `delay` frames,
// and each side met plays on its end, the guest on a thread of its own.
inline PairMet meetAndPlay(NetPlayer& host, NetPlayer& guest,
                           std::pair<std::unique_ptr<Transport>, std::unique_ptr<Transport>> ends,
                           const SharedFiles& files, long delay, const PlaySide& play) {
    writeShared(host.Dir, files);
    PairMet met;
    std::thread guestThread([&, link = std::move(ends.second)]() mutable {
        met.Guest = joinHost(*link, "1.0");
        if (!met.Guest.Met)
            return;
        writeShared(guest.Dir, met.Guest.Agreed.Files);
        play(guest, std::move(link), met.Guest.Agreed);
    });
    met.Host = welcomeGuest(*ends.first,
                            HostTerms{"1.0", host.Inner.StartOfDay, files, delay, steadySeconds});
    if (met.Host.Met)
        play(host, std::move(ends.first), met.Host.Agreed);
    guestThread.join();
    return met;
}

} // namespace net
