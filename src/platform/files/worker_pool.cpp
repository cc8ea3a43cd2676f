/*
 * Helpers and the thread inside Run drain one shared stack through WorkWhileTasks. The mutex
 * guards the stack and the counter but is released while a task runs, so that task can call Add.
 */
#include "platform/files/worker_pool.h"

namespace platform {

WorkerPool::WorkerPool(int helpers) {
    for (int i = 0; i < helpers; ++i) {
        helpers_.emplace_back([this] { HelperLoop(); });
    }
}

WorkerPool::~WorkerPool() {
    {
        // Without the lock, a helper could test the flag, miss the change and sleep through the
        // notification, leaving join waiting.
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& helper : helpers_) {
        helper.join();
    }
}

void WorkerPool::WorkWhileTasks(std::unique_lock<std::mutex>& lock) {
    while (!tasks_.empty()) {
        Task task = std::move(tasks_.back());
        tasks_.pop_back();
        // Counted before unlocking, or Run could see an empty stack and zero running while this
        // task may still add more.
        ++running_;
        lock.unlock();
        task();
        task = nullptr;  // whatever the task holds goes before it counts as done
        lock.lock();
        if (--running_ == 0 && tasks_.empty()) {
            wake_.notify_all();
        }
    }
}

void WorkerPool::HelperLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !tasks_.empty(); });
        if (stopping_) {
            return;
        }
        WorkWhileTasks(lock);
    }
}

void WorkerPool::Add(Task task) {
    {
        const std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_all();
}

void WorkerPool::Run(Task first) {
    std::unique_lock lock(mutex_);
    tasks_.push_back(std::move(first));
    for (;;) {
        WorkWhileTasks(lock);
        // A helper still inside a task may add more; take those too rather than wait idle.
        wake_.wait(lock, [&] { return !tasks_.empty() || running_ == 0; });
        // Given the wait's condition, an empty stack here means running_ is 0 too.
        if (tasks_.empty()) {
            return;
        }
    }
}

}  // namespace platform
