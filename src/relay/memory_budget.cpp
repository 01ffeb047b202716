/*
 * Keeps one atomic total for the relay, and for each holder its own share of it, moving both by
 * the same amount so that the holder's end returns exactly what is left.
 */
#include "relay/memory_budget.hpp"

#include <algorithm>

namespace relay {

bool takeWithin(MemoryBudget& budget, std::size_t bytes) {
    std::size_t used = budget.Used.load(std::memory_order_relaxed);
    // A failed exchange loads the newest total into `used`, so the limit is checked again before
    // each try.
    do {
        // Subtracting from the limit cannot overflow as `used + bytes` could: with a limit of 100
        // and 90 used, 20 is refused since 90 > 80.
        if (bytes > budget.Limit || used > budget.Limit - bytes)
            return false;
    } while (!budget.Used.compare_exchange_weak(used, used + bytes, std::memory_order_relaxed));
    return true;
}

void takeAnyway(MemoryBudget& budget, std::size_t bytes) {
    budget.Used.fetch_add(bytes, std::memory_order_relaxed);
}

void giveBack(MemoryBudget& budget, std::size_t bytes) {
    budget.Used.fetch_sub(bytes, std::memory_order_relaxed);
}

bool hasRoomFor(const MemoryBudget& budget, std::size_t bytes) {
    const std::size_t used = budget.Used.load(std::memory_order_relaxed);
    return bytes <= budget.Limit && used <= budget.Limit - bytes;
}

bool MemoryHeld::takeWithin(std::size_t bytes) {
    if (!relay::takeWithin(Budget, bytes))
        return false;
    Bytes += bytes;
    return true;
}

void MemoryHeld::takeAnyway(std::size_t bytes) {
    relay::takeAnyway(Budget, bytes);
    Bytes += bytes;
}

void MemoryHeld::giveBack(std::size_t bytes) {
    // Giving back more than is held would eat into other holders' shares or wrap the unsigned
    // total.
    bytes = std::min(bytes, Bytes);
    relay::giveBack(Budget, bytes);
    Bytes -= bytes;
}

// `part` must already be counted in Bytes; growth is taken even over the limit.
void MemoryHeld::resize(std::size_t& part, std::size_t bytes) {
    if (bytes > part)
        takeAnyway(bytes - part);
    else
        giveBack(part - bytes);
    part = bytes;
}

} // namespace relay
