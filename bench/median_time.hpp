#pragma once
// The median time of repeated work, for the benchmarks to print.
#include <algorithm>
#include <chrono>
#include <vector>

// Runs `work(run)` `runs` times untimed first, when asked to warm up, then `runs` times timed,
// and gives the median of those in milliseconds.
template <typename Work> double medianMilliseconds(int runs, bool warmUp, Work work) {
    if (warmUp)
        for (int run = 0; run < runs; ++run)
            work(run);
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work(run);
        const auto end = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
    return times[static_cast<std::size_t>(runs / 2)];
}
