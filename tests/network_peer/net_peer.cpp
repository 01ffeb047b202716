// One of two headless games played together over the network, for the loopback tests: random
// keys at its own seed, a hash of the screen at every frame written to a file at the end.
//   tamborel_net_peer (--host | --join ADDRESS) --seed N --seconds S --delay FRAMES
//                     --hashes FILE [--version V] [--hang-at SECONDS] [--relay ADDRESS]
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
#include "hosts/network/screen_hash.hpp"
#include "hosts/websocket/meeting_place.hpp"
#include "network/random_keys.hpp"
#include "play/game.hpp"

namespace {

struct PeerOptions {
    bool Host = false;
    std::string Join;
    unsigned Seed = 1;
    double Seconds = 60;
    long Delay = 1;
    std::string Hashes;
    std::string Version = "1.0";
    double HangAt = -1; // game time at which to stop answering, to be killed
    std::string Relay;  // the host meets through this relay
};

PeerOptions readOptions(int argc, char** argv) {
    PeerOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : "";
        if (name == "--host") {
            o.Host = true;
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
        else if (name == "--hang-at")
            o.HangAt = std::strtod(value, nullptr);
    }
    return o;
}

} // namespace

int main(int argc, char** argv) {
    const PeerOptions options = readOptions(argc, argv);
    const net::Notice say = [](const std::string& text) {
        std::fprintf(stderr, "peer: %s\n", text.c_str());
        std::fflush(stderr);
    };
    net::NetworkStart together =
        !options.Host ? net::joinGame(options.Join, options.Version)
        : options.Relay.empty()
            ? net::hostGame(0, options.Version, ".", options.Delay, say)
            : net::hostGameViaRelay(options.Relay, options.Version, ".", options.Delay, say);
    if (!together.Link) {
        say(together.Problem);
        return 1;
    }
    std::mt19937 random(options.Seed);
    std::vector<std::uint64_t> hashes;
    HeadlessHost inner;
    inner.StartOfDay = options.Seed * 1000.0;
    inner.StopAt = options.Seconds;
    inner.OnFrame = [&](HeadlessHost&, const Screen& screen, std::deque<std::string>& keys,
                        double seconds) {
        hashes.push_back(net::hashScreen(screen, seconds));
        if (options.HangAt >= 0 && seconds >= options.HangAt) {
            say("hanging");
            for (;;)
                std::this_thread::sleep_for(std::chrono::seconds(1));
        }
        if (random() % 4 == 0)
            keys.push_back(SomeKeys[random() % SomeKeys.size()]);
    };
    long frames = 0;
    {
        net::LockstepHost lockstep(inner, std::move(together.Link), together.Agreed, say);
        Game game{lockstep};
        if (!together.GuestDirectory.empty())
            game.File.Directory = together.GuestDirectory;
        say("delay " + std::to_string(together.Agreed.DelayFrames) + " frames");
        try {
            runProgram(game);
        } catch (const QuitRequested&) {
        }
        frames = lockstep.Frame;
    }
    std::ofstream out(options.Hashes);
    for (const std::uint64_t hash : hashes)
        out << std::hex << hash << "\n";
    say("played " + std::to_string(frames) + " frames");
    net::forgetGuestFiles(together);
    return 0;
}
