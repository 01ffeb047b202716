#pragma once
// Links for tests of a link that breaks: both ends of an in-memory pipe that a test breaks at
// once, what was on its way lost as a TCP reset loses it; and the place where a guest that
// dials again finds the host waiting.
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "around/network/memory_pipe.hpp"
#include "around/network/transport.hpp"

struct Breakage {
    std::atomic<bool> Broken = false;
    std::atomic<long> HostSends = 0;
    long BreakAtHostSend = -1; // the host's send that breaks the link; -1: never
};

struct BreakableEnd : net::Transport {
    BreakableEnd(std::unique_ptr<net::Transport> end, std::shared_ptr<Breakage> breakage,
                 bool isHost)
        : End(std::move(end)), Break(std::move(breakage)), IsHost(isHost) {}
    std::unique_ptr<net::Transport> End;
    std::shared_ptr<Breakage> Break;
    bool IsHost;

    bool send(std::string_view message) override {
        if (IsHost && ++Break->HostSends == Break->BreakAtHostSend)
            Break->Broken = true;
        return !Break->Broken && End->send(message);
    }
    net::Received receive(std::string& into, double seconds) override {
        if (Break->Broken)
            return net::Received::Closed;
        const net::Received got = End->receive(into, seconds);
        return Break->Broken ? net::Received::Closed : got;
    }
    void close() override { End->close(); }
};

inline std::pair<std::unique_ptr<net::Transport>, std::unique_ptr<net::Transport>>
makeBreakablePipe(std::shared_ptr<Breakage> breakage) {
    auto [host, guest] = net::makeMemoryPipe();
    return {std::make_unique<BreakableEnd>(std::move(host), breakage, true),
            std::make_unique<BreakableEnd>(std::move(guest), breakage, false)};
}

// The guest's dial makes a new pipe and leaves the host's end here; the host's wait at its door
// takes it. The guest's first RefusedDials dials are refused, as a network not back yet.
struct Redials {
    std::mutex Lock;
    std::condition_variable Came;
    std::unique_ptr<net::Transport> AtDoor;
    long RefusedDials = 0;
    long Dials = 0, DoorWaits = 0;
    bool Never = false; // no dial ever gets through, and the door waits for nothing

    net::Redial guest() {
        return [this](double) -> std::unique_ptr<net::Transport> {
            const std::lock_guard guard(Lock);
            ++Dials;
            if (Never || Dials <= RefusedDials)
                return nullptr;
            auto [host, guest] = net::makeMemoryPipe();
            AtDoor = std::move(host);
            Came.notify_all();
            return std::move(guest);
        };
    }
    // The host's wait at its door: for the guest's dial, as long as the test allows.
    net::Redial host() {
        return [this](double) -> std::unique_ptr<net::Transport> {
            std::unique_lock guard(Lock);
            ++DoorWaits;
            if (!Never)
                Came.wait_for(guard, std::chrono::seconds(5), [&] { return AtDoor != nullptr; });
            return std::move(AtDoor);
        };
    }
};
