// A few helper threads that share the items of one folder with the calling thread: creating
// many small files is bound by per-file latency in the kernel, which overlaps well.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::posix {

class WorkerPool {
public:
    explicit WorkerPool(int helpers);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int Threads() const { return static_cast<int>(helpers_.size()) + 1; }
    // Runs work(0) ... work(count - 1) on the helpers and the caller; returns when all ended.
    void ForEach(size_t count, const std::function<void(size_t)>& work);

private:
    void HelperLoop();
    void TakeItems();

    std::vector<std::thread> helpers_;
    // Everything below is guarded by mutex_, except that next_ is also claimed under it.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const std::function<void(size_t)>* work_ = nullptr;
    size_t count_ = 0;
    size_t next_ = 0;
    unsigned long round_ = 0;
    int busy_ = 0;
    bool stopping_ = false;
};

}  // namespace platform::posix
