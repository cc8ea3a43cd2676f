// Background work where only the newest request counts: a compare the user asked for again, a
// search index for another folder. Each Start asks the work still running to stop (its result
// is dropped) and runs the new one on a thread of its own, so the thread that asks never waits.
//
// Threads: Start, Cancel, Take and Status are called from one thread (the user interface's);
// the work and `ready` run on the work's own thread. Everything the two share is behind
// mutex_, or atomic in the work's Progress.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "backup/progress.h"

namespace backup {

template <typename Result>
class LatestJob {
public:
    // The work: its result, or nothing when its Progress asked it to stop.
    using Work = std::function<std::optional<Result>(Progress& progress)>;
    // Called on the work's thread once work `number` has a result that is still the newest:
    // the place to post an event to the user interface's thread, which then calls Take.
    using Ready = std::function<void(std::uint64_t number)>;

    explicit LatestJob(Ready ready) : ready_(std::move(ready)) {}
    // Asks every work to stop and waits for their threads.
    ~LatestJob() {
        Cancel();
        for (auto& run : runs_) {
            run->thread.join();
        }
    }
    LatestJob(const LatestJob&) = delete;
    LatestJob& operator=(const LatestJob&) = delete;

    // Starts `work` and returns its number; the work still running is asked to stop.
    std::uint64_t Start(Work work) {
        Cancel();
        ReapFinished();
        auto run = std::make_unique<Run>();
        Run* raw = run.get();
        std::uint64_t number = 0;
        {
            const std::lock_guard lock(mutex_);
            number = ++latest_;
            result_.reset();
        }
        raw->thread = std::thread([this, raw, number, work = std::move(work)] {
            std::optional<Result> result = work(raw->progress);
            bool newest = false;
            {
                const std::lock_guard lock(mutex_);
                newest = result && number == latest_ && !raw->progress.Stopped();
                if (newest) {
                    result_ = std::move(result);
                    resultNumber_ = number;
                }
            }
            if (newest && ready_) {
                ready_(number);
            }
            const std::lock_guard lock(mutex_);
            raw->finished = true;
        });
        const std::lock_guard lock(mutex_);
        runs_.push_back(std::move(run));
        return number;
    }

    // Asks the work running to stop; its result, if it comes, is dropped.
    void Cancel() {
        const std::lock_guard lock(mutex_);
        ++latest_;
        result_.reset();
        for (auto& run : runs_) {
            run->progress.Stop();
        }
    }

    // The result of work `number`, once: nothing while it runs, after a newer Start or a
    // Cancel, or when it was taken already.
    std::optional<Result> Take(std::uint64_t number) {
        const std::lock_guard lock(mutex_);
        if (!result_ || resultNumber_ != number || number != latest_) {
            return std::nullopt;
        }
        return std::exchange(result_, std::nullopt);
    }

    // How far the newest work got, for a progress display.
    struct Status {
        bool running = false;
        std::uint64_t entries = 0;
        std::uint64_t bytesRead = 0;
        std::uint64_t bytesToRead = 0;
    };
    Status Current() const {
        const std::lock_guard lock(mutex_);
        if (runs_.empty()) {
            return {};
        }
        const Run& run = *runs_.back();
        return {!run.finished && !run.progress.Stopped(), run.progress.scan.entries.load(),
                run.progress.bytesRead.load(), run.progress.bytesToRead.load()};
    }

private:
    struct Run {
        Progress progress;
        std::thread thread;
        bool finished = false;  // guarded by mutex_
    };

    // Joins the threads whose work has ended (each returns at once then).
    void ReapFinished() {
        std::list<std::unique_ptr<Run>> done;
        {
            const std::lock_guard lock(mutex_);
            for (auto it = runs_.begin(); it != runs_.end();) {
                if ((*it)->finished) {
                    done.splice(done.end(), runs_, it++);
                } else {
                    ++it;
                }
            }
        }
        for (auto& run : done) {
            run->thread.join();
        }
    }

    Ready ready_;
    mutable std::mutex mutex_;
    // Every run whose thread is not joined yet; the last is the newest. Changed only by the
    // asking thread, read by the works under mutex_.
    std::list<std::unique_ptr<Run>> runs_;
    std::uint64_t latest_ = 0;
    std::optional<Result> result_;
    std::uint64_t resultNumber_ = 0;
};

}  // namespace backup
