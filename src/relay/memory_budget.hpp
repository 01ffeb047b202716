#pragma once
// What the whole relay may hold in memory, counted in one place: connections, the messages that
// wait for their readers and the messages being read. The count is atomic, so that loops on
// several threads may share one budget.
#include <atomic>
#include <cstddef>

namespace relay {

struct MemoryBudget {
    explicit MemoryBudget(std::size_t limit) : Limit(limit) {}
    const std::size_t Limit;
    std::atomic<std::size_t> Used{0};
};

// Takes `bytes` when the total stays within the limit; false, with nothing taken, when not.
bool takeWithin(MemoryBudget& budget, std::size_t bytes);
// Takes `bytes` whatever the total: what a connection cannot go without.
void takeAnyway(MemoryBudget& budget, std::size_t bytes);
void giveBack(MemoryBudget& budget, std::size_t bytes);
// Whether `bytes` more would still be within the limit.
bool hasRoomFor(const MemoryBudget& budget, std::size_t bytes);

// What one connection holds of the budget; all of it is given back when the holder goes.
class MemoryHeld {
  public:
    explicit MemoryHeld(MemoryBudget& budget) : Budget(budget) {}
    MemoryHeld(const MemoryHeld&) = delete;
    MemoryHeld& operator=(const MemoryHeld&) = delete;
    ~MemoryHeld() { relay::giveBack(Budget, Bytes); }

    bool takeWithin(std::size_t bytes);
    void takeAnyway(std::size_t bytes);
    void giveBack(std::size_t bytes);
    // Holds `bytes` in all for one part of what it holds, given what that part held before.
    void resize(std::size_t& part, std::size_t bytes);
    std::size_t bytes() const { return Bytes; }

  private:
    MemoryBudget& Budget;
    std::size_t Bytes = 0;
};

} // namespace relay
