#pragma once
// Threads that each hold a connection to the database and take jobs from a bounded queue: a job
// offered when the queue is full is refused at once, never kept waiting without bound.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "scores/database.hpp"

namespace scores {

// A job runs on one of the threads with that thread's connection, or with none when the
// database cannot be reached just now (it is tried again for the next job).
using Job = std::function<void(Database* db)>;

class WorkPool {
  public:
    WorkPool(std::string database, int threads, std::size_t queued);
    ~WorkPool(); // lets the running jobs end, drops the queued ones unrun
    WorkPool(const WorkPool&) = delete;
    WorkPool& operator=(const WorkPool&) = delete;

    // False when the queue is full or the pool is stopping.
    bool offer(Job job);

  private:
    void work();

    std::string Where;
    std::size_t MostQueued;
    std::mutex Lock;
    std::condition_variable Woken;
    std::deque<Job> Queue;
    bool Stopping = false;
    std::vector<std::thread> Threads;
};

} // namespace scores
