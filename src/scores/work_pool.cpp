/*
 * Runs jobs on a fixed set of threads that share one locked queue. offer adds a job and wakes one
 * thread, which takes the oldest job and runs it with its own connection. Stopping is set under
 * the same lock, so no job is accepted after it.
 */
#include "scores/work_pool.hpp"

namespace scores {

WorkPool::WorkPool(std::string database, int threads, std::size_t queued)
    : Where(std::move(database)), MostQueued(queued) {
    for (int i = 0; i < threads; ++i)
        Threads.emplace_back([this] { work(); });
}

WorkPool::~WorkPool() {
    {
        const std::lock_guard held(Lock);
        Stopping = true;
        Queue.clear();
    }
    Woken.notify_all();
    for (std::thread& thread : Threads)
        thread.join();
}

bool WorkPool::offer(Job job) {
    {
        const std::lock_guard held(Lock);
        if (Stopping || Queue.size() >= MostQueued)
            return false;
        Queue.push_back(std::move(job));
    }
    Woken.notify_one();
    return true;
}

void WorkPool::work() {
    std::unique_ptr<Database> db;
    for (;;) {
        Job job;
        {
            std::unique_lock held(Lock);
            Woken.wait(held, [this] { return Stopping || !Queue.empty(); });
            if (Stopping)
                return;
            job = std::move(Queue.front());
            Queue.pop_front();
        }
        // Opened at the first job, and tried again at each later one while there is still no
        // connection.
        if (!db) {
            std::string problem;
            db = openDatabase(Where, problem);
        }
        // Runs with the lock released, so other threads can take jobs meanwhile.
        job(db.get());
    }
}

} // namespace scores
