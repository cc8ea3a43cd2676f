// How far a reading of a folder on a thread nobody waits for got, and the wait for it that
// lasts only while the file system answers: both systems' lists read folders this way, since
// a volume that stopped answering (a dead share, a stalled stick) may never answer again.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace platform::filelist {

// `steps` grows while the file system answers, and `fileSystemDone` is raised once nothing
// more is asked of it (only the sort and the merge remain).
struct ReadProgress {
    std::atomic<std::uint64_t> steps{0};
    std::atomic<bool> fileSystemDone{false};
};

// A reading's end, as its thread tells it: `finished` is set under `mutex`, and `done` told.
struct ReadEnd {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;  // guarded by mutex
};

// Waits for the reading as long as the file system answers it, the windows repainting beyond
// `glance` (for which the calling thread only waits, and handles nothing); whether it
// finished. False when nothing was answered for kQuietMs: the volume stopped answering, or
// answers too slowly to be waited for.
bool WaitWhileAnswered(const ReadProgress& progress, ReadEnd& end,
                       std::chrono::milliseconds glance);
inline constexpr int kQuietMs = 60;

}  // namespace platform::filelist
