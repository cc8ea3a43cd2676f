// A few threads that do the file work of a walk while its reports still come in walk order:
// copying many small files is bound by per-file latency in the kernel, which overlaps well.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace backup {

class OrderedWork {
public:
    // `helpers` threads (none: everything runs on the caller), at most `window` jobs given and
    // not yet handed back.
    OrderedWork(int helpers, std::size_t window);
    // Finishes first.
    ~OrderedWork();
    OrderedWork(const OrderedWork&) = delete;
    OrderedWork& operator=(const OrderedWork&) = delete;

    // Gives one job: `work` runs on a helper (or at once on the caller with `here`), then
    // `done` runs on the caller, after the `done` of every job given before. Hands back what is
    // finished meanwhile, and waits while the window is full.
    void Add(std::function<void()> work, std::function<void()> done, bool here = false);
    // Waits for every job, handing each back in order.
    void Finish();

    // The helpers a restore or a copy uses: measured with 20,000 files of 4 KiB on ext4 (a
    // 15-core machine), four helpers take 340 ms, six 305 ms, eight 270 ms; the per-file work
    // in the kernel waits more than it computes, and overlaps.
    static int DefaultHelpers();

private:
    struct Job {
        std::function<void()> work;
        std::function<void()> done;
        bool finished = false;  // guarded by mutex_
    };

    void HelperLoop();
    // Runs the `done` of the finished jobs at the front; with `wait`, waits for the front one.
    void HandBack(bool wait);

    std::size_t window_;
    std::deque<std::shared_ptr<Job>> order_;  // the caller's only
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::shared_ptr<Job>> waiting_;  // guarded by mutex_
    bool stopping_ = false;                     // guarded by mutex_
    std::vector<std::thread> helpers_;
};

}  // namespace backup
