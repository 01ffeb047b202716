/*
 * Joins two transports through a pair of locked queues, one for each direction. What one end sends
 * into its Out lane the other end receives from its In lane, possibly on another thread. The lanes
 * are shared, so messages sent before an end was destroyed can still be read by the other.
 */
#include "around/network/memory_pipe.hpp"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace net {

namespace {

// One direction of the pipe.
struct Lane {
    std::mutex Lock;
    std::condition_variable Arrived;
    std::deque<std::string> Messages;
    bool Closed = false;
};

struct PipeEnd : Transport {
    std::shared_ptr<Lane> In, Out;

    PipeEnd(std::shared_ptr<Lane> in, std::shared_ptr<Lane> out)
        : In(std::move(in)), Out(std::move(out)) {}
    // Destroying one end closes both lanes, which wakes an other end that is waiting.
    ~PipeEnd() override { close(); }

    bool send(std::string_view message) override {
        const std::lock_guard guard(Out->Lock);
        if (Out->Closed)
            return false;
        Out->Messages.emplace_back(message);
        Out->Arrived.notify_all();
        return true;
    }

    Received receive(std::string& into, double seconds) override {
        std::unique_lock guard(In->Lock);
        // The condition is tested before sleeping and after each wake, so a message already there
        // is taken at once and a false wake does not end the wait.
        In->Arrived.wait_for(guard, std::chrono::duration<double>(seconds),
                             [&] { return !In->Messages.empty() || In->Closed; });
        // Messages go before the closed state, so what was sent before closing, such as a goodbye,
        // still arrives.
        if (!In->Messages.empty()) {
            into = std::move(In->Messages.front());
            In->Messages.pop_front();
            return Received::Message;
        }
        return In->Closed ? Received::Closed : Received::Nothing;
    }

    void close() override {
        // Only one lane is locked at a time, so two ends that close at once cannot block each
        // other.
        for (Lane* lane : {In.get(), Out.get()}) {
            const std::lock_guard guard(lane->Lock);
            lane->Closed = true;
            lane->Arrived.notify_all();
        }
    }
};

} // namespace

std::pair<std::unique_ptr<Transport>, std::unique_ptr<Transport>> makeMemoryPipe() {
    auto forth = std::make_shared<Lane>(), back = std::make_shared<Lane>();
    // The lanes are crossed: the first end writes to forth, which the second one reads.
    return {std::make_unique<PipeEnd>(back, forth), std::make_unique<PipeEnd>(forth, back)};
}

} // namespace net
