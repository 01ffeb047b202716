// One of two headless games played together over the network, for the loopback tests and the
// bench: random keys at its own seed, a hash of the screen at every frame written to a file at
// the end. --paced keeps game time in step with real time, as the window does; --timings writes
// the delay in frames, then the real time and the game time (ms) at which each frame began; --alone
// plays with no one, for the local figures.
//   tamborel_net_peer (--host | --join ADDRESS | --alone) --seed N --seconds S --delay FRAMES
//                     --hashes FILE [--version V] [--hang-at SECONDS] [--relay ADDRESS]
//                     [--paced] [--timings FILE] [--stranger-seconds SECONDS]
//                     [--finish-at SECONDS]
// --finish-at: from then on no random keys; the host types its way to a game's end and "n" at
// "Play again?", which ends both games.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "flow/start_up.hpp"
#include "hosts/headless/headless_host.hpp"
#include "hosts/network/going_alone.hpp"
#include "hosts/network/screen_hash.hpp"
#include "hosts/websocket/meeting_place.hpp"
#include "network/random_keys.hpp"
#include "platform/time/real_time_pace.hpp"
#include "play/game.hpp"

namespace {

struct PeerOptions {
    bool Host = false;
    bool Alone = false;
    bool Paced = false;
    std::string Timings;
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
        if (name == "--host" || name == "--alone" || name == "--paced") {
            (name == "--host" ? o.Host : name == "--alone" ? o.Alone : o.Paced) = true;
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
};

void writeTimings(const std::string& file, long delay, const std::vector<FrameStart>& starts) {
    std::ofstream out(file);
    out << "delay " << delay << "\n";
    for (const FrameStart& start : starts)
        out << (start.Real - starts.front().Real) * 1e3 << " " << start.Game * 1e3 << "\n";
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
    RealTimePace pace;
    long finishing = 0; // frames since the end began
    HeadlessHost inner;
    inner.StartOfDay = options.Seed * 1000.0;
    inner.StopAt = options.Seconds;
    inner.OnFrame = [&](HeadlessHost&, const Screen& screen, std::deque<std::string>& keys,
                        double seconds) {
        hashes.push_back(net::hashScreen(screen, seconds));
        starts.push_back({realSeconds(), seconds});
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
        if (random() % 4 == 0)
            keys.push_back(SomeKeys[random() % SomeKeys.size()]);
    };
    long frames = 0;
    if (options.Alone) {
        playAlone(inner);
        frames = static_cast<long>(hashes.size());
    } else {
        net::LockstepHost lockstep(inner, std::move(together.Link), together.Agreed, say);
        Game game{lockstep};
        if (!together.GuestDirectory.empty()) {
            game.File.Directory = together.GuestDirectory;
            net::keepScoresAtHomeWhenAlone(lockstep, game.File, ".");
        }
        say("delay " + std::to_string(together.Agreed.DelayFrames) + " frames");
        try {
            runProgram(game);
            net::partWell(lockstep);
        } catch (const QuitRequested&) {
        }
        frames = lockstep.Frame;
        lockstep.WentAlone = {};
    }
    std::ofstream out(options.Hashes);
    for (const std::uint64_t hash : hashes)
        out << std::hex << hash << "\n";
    if (!options.Timings.empty())
        writeTimings(options.Timings, options.Alone ? 0 : together.Agreed.DelayFrames, starts);
    say("played " + std::to_string(frames) + " frames");
    net::forgetGuestFiles(together);
    return 0;
}
