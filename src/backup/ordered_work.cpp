/*
 * Runs jobs on helper threads while their done callbacks run on the calling thread, in the order
 * the jobs were added. Each job sits in order_ until it is handed back, and also in waiting_ until
 * a helper takes it. The mutex guards waiting_ and the finished flags but not order_, so Add and
 * Finish must be called from one thread.
 */
#include "backup/ordered_work.h"

#include <algorithm>

namespace backup {

OrderedWork::OrderedWork(int helpers, std::size_t window)
    : window_(std::max<std::size_t>(window, 1)) {
    for (int i = 0; i < helpers; ++i) {
        helpers_.emplace_back([this] { HelperLoop(); });
    }
}

OrderedWork::~OrderedWork() {
    Finish();
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& helper : helpers_) {
        helper.join();
    }
}

int OrderedWork::DefaultHelpers() {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency may give 0 when the count is not known, which becomes one helper.
    return std::clamp(cores, 1, 8);
}

void OrderedWork::Add(std::function<void()> work, std::function<void()> done, bool here) {
    auto job = std::make_shared<Job>();
    job->done = std::move(done);
    if (here || helpers_.empty()) {
        work();
        const std::lock_guard lock(mutex_);
        job->finished = true;
    } else {
        job->work = std::move(work);
        {
            const std::lock_guard lock(mutex_);
            waiting_.push_back(job);
        }
        changed_.notify_one();
    }
    order_.push_back(std::move(job));
    HandBack(false);
    // Holds the caller back until fewer than window_ jobs are pending, which bounds the results
    // waiting for their turn.
    while (order_.size() >= window_) {
        HandBack(true);
    }
}

void OrderedWork::Finish() {
    while (!order_.empty()) {
        HandBack(true);
    }
}

void OrderedWork::HandBack(bool wait) {
    while (!order_.empty()) {
        {
            std::unique_lock lock(mutex_);
            if (wait) {
                changed_.wait(lock, [&] { return order_.front()->finished; });
            } else if (!order_.front()->finished) {
                return;
            }
        }
        const std::shared_ptr<Job> job = std::move(order_.front());
        order_.pop_front();
        job->done();
        // Only the first job is waited for; those behind it are handed back only if they have
        // finished already.
        wait = false;
    }
}

void OrderedWork::HelperLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
        // Reached with an empty queue only when stopping, so jobs still queued are run before a
        // helper leaves.
        if (waiting_.empty()) {
            return;
        }
        const std::shared_ptr<Job> job = std::move(waiting_.front());
        waiting_.pop_front();
        lock.unlock();
        job->work();
        lock.lock();
        job->finished = true;
        changed_.notify_all();
    }
}

}  // namespace backup
