/*
 * Each ForEach call publishes a round under the mutex: the work, the count and an index reset to
 * 0. It then wakes the helpers and takes items itself. A thread claims an index under the lock but
 * runs the work outside it, so items overlap while no index is handed out twice. There is room for
 * one round's state, so two ForEach calls must not overlap.
 */
#include "platform/files/posix/worker_pool.h"

namespace platform::posix {

WorkerPool::WorkerPool(int helpers) {
    for (int i = 0; i < helpers; ++i) {
        helpers_.emplace_back([this] { HelperLoop(); });
    }
}

WorkerPool::~WorkerPool() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& helper : helpers_) {
        helper.join();
    }
}

void WorkerPool::TakeItems() {
    std::unique_lock lock(mutex_);
    while (next_ < count_) {
        const size_t item = next_++;
        lock.unlock();
        (*work_)(item);
        lock.lock();
    }
}

void WorkerPool::HelperLoop() {
    unsigned long seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
        // Comparing round numbers, not counting wake-ups, lets a helper that was busy during the
        // notify still see the new round.
        wake_.wait(lock, [&] { return stopping_ || round_ != seen; });
        if (stopping_) {
            return;
        }
        seen = round_;
        ++busy_;
        lock.unlock();
        TakeItems();
        lock.lock();
        if (--busy_ == 0) {
            done_.notify_all();
        }
    }
}

void WorkerPool::ForEach(size_t count, const std::function<void(size_t)>& work) {
    {
        const std::lock_guard lock(mutex_);
        work_ = &work;
        count_ = count;
        next_ = 0;
        ++round_;
    }
    wake_.notify_all();
    TakeItems();
    std::unique_lock lock(mutex_);
    // Helpers that woke late find no item left; only those still inside an item are waited for.
    done_.wait(lock, [&] { return busy_ == 0; });
    work_ = nullptr;
}

}  // namespace platform::posix
