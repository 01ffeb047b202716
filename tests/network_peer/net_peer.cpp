// One of two headless games played together over the network, for the loopback tests and the
// bench: random keys at its own seed, a hash of every sure screen written to a file at the end.
// --paced keeps game time in step with real time, as the window does; --timings writes the
// delays, then the real time and the game time (ms) at which each live frame began and whether
// it was in play; --key-times writes, for each entry with keys of this side, when the frame that
// took them began, and for each of the other's, when the picture that first held them was
// shown (steady clock, ms); --alone plays with no one, for the local figures. --keys play types
// keys that lead to play and play it, with the boss and quit keys, --keys moves without them
// (the default: a monkey's, all over the program); --every-frame types one at every frame;
// --table writes the score table the game ended with.
//   tamborel_net_peer (--host | --join ADDRESS | --alone) --seed N --seconds S --delay FRAMES
//                     [--hashes FILE] [--version V] [--hang-at SECONDS] [--relay ADDRESS]
//                     [--paced] [--timings FILE] [--key-times FILE] [--keys monkey|play|moves]
//                     [--every-frame] [--rollback-frames N] [--input-delay N] [--table FILE]
//                     [--stranger-seconds SECONDS] [--finish-at SECONDS]
// --finish-at: from then on no random keys; the host types its way to a game's end and "n" at
// "Play again?", which ends both games.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "around/network/going_alone.hpp"
#include "around/network/rollback_host.hpp"
#include "around/network/screen_hash.hpp"
#include "flow/start_up.hpp"
#include "hosts/headless/headless_host.hpp"
#include "links/websocket/meeting_place.hpp"
#include "network/random_keys.hpp"
#include "platform/time/real_time_pace.hpp"
#include "rules/game.hpp"

namespace {

struct PeerOptions {
    bool Host = false;
    bool Alone = false;
    bool Paced = false;
    bool EveryFrame = false;
    std::string KeySet = "monkey";
    net::PlayAhead Ahead;
    std::string Timings;
    std::string KeyTimes;
    std::string Table;
    std::string Join;
    unsigned Seed = 1;
    double Seconds = 60;
    long Delay = 1;
    std::string Hashes;
    std::string Version = "1.0";
    double HangAt = -1; // game time at which to stop answering, to be killed
    std::string Relay;  // the host meets through this relay
    double StrangerSeconds = 5;
    double FinishAt = -1;
};

PeerOptions readOptions(int argc, char** argv) {
    PeerOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : "";
        if (name == "--host" || name == "--alone" || name == "--paced" || name == "--every-frame") {
            (name == "--host"    ? o.Host
             : name == "--alone" ? o.Alone
             : name == "--paced" ? o.Paced
                                 : o.EveryFrame) = true;
            continue;
        }
        ++i;
        if (name == "--join")
            o.Join = value;
        else if (name == "--seed")
            o.Seed = static_cast<unsigned>(std::strtoul(value, nullptr, 10));
        else if (name == "--seconds")
            o.Seconds = std::strtod(value, nullptr);
        else if (name == "--delay")
            o.Delay = std::strtol(value, nullptr, 10);
        else if (name == "--hashes")
            o.Hashes = value;
        else if (name == "--version")
            o.Version = value;
        else if (name == "--relay")
            o.Relay = value;
        else if (name == "--timings")
            o.Timings = value;
        else if (name == "--finish-at")
            o.FinishAt = std::strtod(value, nullptr);
        else if (name == "--stranger-seconds")
            o.StrangerSeconds = std::strtod(value, nullptr);
        else if (name == "--hang-at")
            o.HangAt = std::strtod(value, nullptr);
        else if (name == "--table")
            o.Table = value;
        else if (name == "--key-times")
            o.KeyTimes = value;
        else if (name == "--keys")
            o.KeySet = value;
        else if (name == "--rollback-frames")
            o.Ahead.RollbackFrames = std::strtol(value, nullptr, 10);
        else if (name == "--input-delay")
            o.Ahead.InputDelayFrames = std::strtol(value, nullptr, 10);
    }
    return o;
}

double realSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct FrameStart {
    double Real = 0;
    double Game = 0;
    bool InPlay = false;
};

// The delay on the pages, then in play, then each live frame's start.
void writeTimings(const std::string& file, long pageDelay, long playDelay,
                  const std::vector<FrameStart>& starts) {
    std::ofstream out(file);
    out << "delay " << pageDelay << " " << playDelay << "\n";
    for (const FrameStart& start : starts)
        out << (start.Real - starts.front().Real) * 1e3 << " " << start.Game * 1e3 << " "
            << start.InPlay << "\n";
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The score table the game ended with, for the two sides to be compared.
void copyTable(const std::filesystem::path& directory, const std::string& file) {
    std::ifstream in(directory / "score.txt", std::ios::binary);
    std::ofstream out(file, std::ios::binary);
    if (in)
        out << in.rdbuf();
}

// What the bench reads of a game played together.
void sayFigures(const net::Notice& say, const net::RollbackHost& host) {
    const net::RollbackFigures& f = host.Figures;
    say("figures rollbacks " + std::to_string(f.Rollbacks) + " replayed " +
        std::to_string(f.FramesReplayed) + " replay_ms " + std::to_string(f.ReplaySeconds * 1e3) +
        " longest_ms " + std::to_string(f.LongestReplaySeconds * 1e3) + " waited " +
        std::to_string(f.WaitedFrames) + " leaves " + std::to_string(f.Leaves) + " again " +
        std::to_string(f.LeavesPlayingAgain) + " cpu_ms " + std::to_string(cpuSeconds() * 1e3) +
        " back " + std::to_string(f.LeavesTakenBack) + " lead " + std::to_string(host.Lead) +
        " even " + std::to_string(host.EvenLead) + " shift_ms " +
        std::to_string(host.PaceShift * 1e3));
}

// The game alone on the same host: no link, no delay.
void playAlone(HeadlessHost& inner) {
    Game game{inner};
    try {
        runProgram(game);
    } catch (const QuitRequested&) {
    }
}

} // namespace

int main(int argc, char** argv) {
    const PeerOptions options = readOptions(argc, argv);
    const net::Notice say = [](const std::string& text) {
        std::fprintf(stderr, "peer: %s\n", text.c_str());
        std::fflush(stderr);
    };
    net::NetworkStart together =
        options.Alone   ? net::NetworkStart{}
        : !options.Host ? net::joinGame(options.Join, options.Version)
        : options.Relay.empty()
            ? net::hostGame({"127.0.0.1", 0, options.StrangerSeconds}, options.Version, ".",
                            options.Delay, say)
            : net::hostGameViaRelay(options.Relay, options.Version, ".", options.Delay, say);
    if (!together.Link && !options.Alone) {
        say(together.Problem);
        return 1;
    }
    std::mt19937 random(options.Seed);
    std::vector<std::uint64_t> hashes;
    std::vector<FrameStart> starts;
    std::ofstream keyTimes;
    if (!options.KeyTimes.empty())
        keyTimes.open(options.KeyTimes);
    RealTimePace pace;
    long finishing = 0; // frames since the end began
    HeadlessHost inner;
    std::optional<net::RollbackHost> sharing;
    const std::vector<std::string>& someKeys = options.KeySet == "play"    ? PlayingKeys
                                               : options.KeySet == "moves" ? MovingKeys
                                                                           : SomeKeys;
    inner.StartOfDay = options.Seed * 1000.0;
    inner.StopAt = options.Seconds;
    inner.OnFrame = [&](HeadlessHost&, const Screen& screen, std::deque<std::string>& keys,
                        double seconds) {
        if (options.Alone)
            hashes.push_back(net::hashScreen(screen, seconds));
        starts.push_back({realSeconds(), seconds, sharing && sharing->Schedule.InPlay});
        if (options.Paced)
            std::this_thread::sleep_for(
                std::chrono::duration<double>(secondsToSleep(pace, seconds, starts.back().Real)));
        if (options.HangAt >= 0 && seconds >= options.HangAt) {
            say("hanging");
            for (;;)
                std::this_thread::sleep_for(std::chrono::seconds(1));
        }
        if (options.FinishAt >= 0 && seconds >= options.FinishAt) {
            // Into a game from the menus, out of it, no name, and no more.
            static const std::vector<std::string> Ending = {"\r", "3", "\r", "\r", "q", "\r", "n"};
            if (options.Host && ++finishing % 30 == 0)
                keys.push_back(Ending[(finishing / 30) % Ending.size()]);
            return;
        }
        if (options.EveryFrame || random() % 4 == 0)
            keys.push_back(someKeys[random() % someKeys.size()]);
    };
    long frames = 0;
    if (options.Alone) {
        playAlone(inner);
        frames = static_cast<long>(hashes.size());
    } else {
        net::RollbackHost& host =
            sharing.emplace(inner, std::move(together.Link), together.Agreed, options.Ahead, say);
        host.Again = std::move(together.Again);
        host.Now = realSeconds;
        if (!options.Hashes.empty())
            host.OnSure = [&](long, std::uint64_t hash) { hashes.push_back(hash); };
        if (keyTimes.is_open()) {
            host.OnOwnKeys = [&](long entry) {
                keyTimes << "own " << entry << " " << host.Schedule.Live << " " << std::fixed
                         << starts.back().Real * 1e3 << "\n";
            };
            host.OnOtherShown = [&](long entry) {
                keyTimes << "shown " << entry << " " << host.Schedule.Live << " " << std::fixed
                         << realSeconds() * 1e3 << "\n";
            };
        }
        Game game{host};
        if (!together.GuestDirectory.empty()) {
            game.File.Directory = together.GuestDirectory;
            net::keepScoresAtHomeWhenAlone(host, game.File, ".");
        }
        say("delay " + std::to_string(together.Agreed.DelayFrames) + " frames");
        try {
            runProgram(game);
            net::partWell(host);
        } catch (const QuitRequested&) {
        }
        frames = host.Schedule.Frame;
        host.WentAlone = {};
        sayFigures(say, host);
        if (!options.Table.empty())
            // The table of the game played together: a guest gone on alone writes its own.
            copyTable(together.GuestDirectory.empty() ? game.File.Directory
                                                      : together.GuestDirectory,
                      options.Table);
    }
    if (!options.Hashes.empty()) {
        std::ofstream out(options.Hashes);
        for (const std::uint64_t hash : hashes)
            out << std::hex << hash << "\n";
    }
    if (!options.Timings.empty()) {
        const long pageDelay = options.Alone ? 0 : together.Agreed.DelayFrames;
        const long playDelay = options.Alone || options.Ahead.RollbackFrames == 0
                                   ? pageDelay
                                   : options.Ahead.InputDelayFrames;
        writeTimings(options.Timings, pageDelay, playDelay, starts);
    }
    say("played " + std::to_string(frames) + " frames");
    net::forgetGuestFiles(together);
    return 0;
}
