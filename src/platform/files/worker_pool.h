// A few helper threads that work through the folders of one tree operation with the calling
// thread: creating or removing many small files is bound by per-file latency in the kernel,
// which overlaps well, best across folders, whose entries each take their own lock.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

class WorkerPool {
public:
    using Task = std::function<void()>;

    explicit WorkerPool(int helpers);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int Threads() const { return static_cast<int>(helpers_.size()) + 1; }
    // Runs `first` and every task that running tasks Add, on the helpers and the caller;
    // returns once none is left and none is running. One Run at a time.
    void Run(Task first);
    // Called from a running task: one more task of the current Run. The newest task is taken
    // first, so a tree is walked depth first and few folders are open at once.
    void Add(Task task);

private:
    void HelperLoop();
    // Runs tasks while there are any; called with `lock` held, returns with it held.
    void WorkWhileTasks(std::unique_lock<std::mutex>& lock);

    std::vector<std::thread> helpers_;
    // Everything below is guarded by mutex_.
    std::mutex mutex_;
    // A task was added, the last running one ended, or the pool is stopping. Few and coarse
    // tasks (a folder, a batch of files), so every waiter is woken.
    std::condition_variable wake_;
    std::vector<Task> tasks_;
    int running_ = 0;
    bool stopping_ = false;
};

}  // namespace platform
