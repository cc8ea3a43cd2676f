/*
 * Cuts an item count into contiguous slices and runs one call per part on threads started for that
 * run.
 */
#include "platform/filelist/worker_team.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace platform::filelist {

int PartsFor(std::size_t items, std::size_t minPerPart) {
    // May be 0 when unknown, but clamp needs an upper bound of at least 1.
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    return static_cast<int>(
        std::clamp<std::size_t>(items / std::max<std::size_t>(1, minPerPart), 1, cores));
}

Slice SliceOf(std::size_t items, int parts, int part) {
    const auto count = static_cast<std::size_t>(std::max(1, parts));
    const auto index = static_cast<std::size_t>(part);
    // Neighbours share a bound, so no item is missed: 10 items in 3 parts give 0-3, 3-6, 6-10.
    return {items * index / count, items * (index + 1) / count};
}

void RunParts(int parts, const std::function<void(int part)>& work) {
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(std::max(0, parts - 1)));
    for (int part = 1; part < parts; ++part) {
        threads.emplace_back(work, part);
    }
    work(0);
    for (std::thread& thread : threads) {
        thread.join();
    }
}

}  // namespace platform::filelist
