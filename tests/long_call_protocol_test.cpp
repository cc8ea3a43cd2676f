// The long-call protocol both toolkit sides stand on, without a window: a toolkit's wait is
// played by a condition the worker's wake sets, so what is checked is the protocol's own order.
// Last, the toolkit this test is built for waits its own way over the same protocol.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/long_call_protocol.h"
#include "platform/toolkit.h"

namespace {

using platform::HandBackStep;
using platform::RunLongCall;
using namespace std::chrono_literals;

// Long enough for any machine; reached only when a wake was lost.
constexpr auto kBound = 20s;

class FakeWait : public platform::LongCallWait {
public:
    explicit FakeWait(bool canWait = true) : canWait_(canWait) {}

    bool Wait() override {
        std::unique_lock lock(mutex_);
        ++waits_;
        changed_.notify_all();
        if (!canWait_) {
            return false;
        }
        if (!changed_.wait_for(lock, kBound, [&] { return woken_; })) {
            missedWake_ = true;
        }
        woken_ = false;
        return true;
    }
    void Wake() override {
        const std::lock_guard lock(mutex_);
        woken_ = true;
        changed_.notify_all();
    }
    void StepComing() override {
        const std::lock_guard lock(mutex_);
        ++stepsComing_;
    }

    // From the worker: returns once the waiting thread has waited with the toolkit.
    bool UntilWaited() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kBound, [&] { return waits_ > 0; });
    }
    int Waits() {
        const std::lock_guard lock(mutex_);
        return waits_;
    }
    int StepsComing() {
        const std::lock_guard lock(mutex_);
        return stepsComing_;
    }
    bool MissedWake() {
        const std::lock_guard lock(mutex_);
        return missedWake_;
    }

private:
    const bool canWait_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool woken_ = false;
    bool missedWake_ = false;
    int waits_ = 0;
    int stepsComing_ = 0;
};

// What ran, in order, from whichever thread.
class Trace {
public:
    void Add(const std::string& what) {
        const std::lock_guard lock(mutex_);
        entries_.push_back(what);
    }
    std::vector<std::string> Entries() {
        const std::lock_guard lock(mutex_);
        return entries_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> entries_;
};

TEST(LongCallProtocol, WorkRunsOnAWorkerAndItsStepsOnTheWaitingThreadInOrder) {
    FakeWait wait;
    Trace trace;
    const std::thread::id ui = std::this_thread::get_id();
    std::thread::id worker;
    std::vector<std::thread::id> stepThreads;
    RunLongCall(wait, [&] {
        worker = std::this_thread::get_id();
        for (int i = 1; i <= 3; ++i) {
            trace.Add("work " + std::to_string(i));
            HandBackStep([&, i] {
                stepThreads.push_back(std::this_thread::get_id());
                trace.Add("step " + std::to_string(i));
            });
        }
        trace.Add("work end");
    });
    trace.Add("returned");
    EXPECT_NE(worker, ui);
    EXPECT_EQ(stepThreads, std::vector<std::thread::id>(3, ui));
    EXPECT_EQ(trace.Entries(),
              (std::vector<std::string>{"work 1", "step 1", "work 2", "step 2", "work 3", "step 3",
                                        "work end", "returned"}));
    EXPECT_EQ(wait.StepsComing(), 3);
    EXPECT_FALSE(wait.MissedWake());
}

TEST(LongCallProtocol, ALongCallWithinTheWorkRunsOnThatWorker) {
    FakeWait wait;
    const std::thread::id ui = std::this_thread::get_id();
    std::thread::id outer;
    std::thread::id inner;
    std::thread::id innerStep;
    RunLongCall(wait, [&] {
        outer = std::this_thread::get_id();
        FakeWait unused;
        RunLongCall(unused, [&] {
            inner = std::this_thread::get_id();
            HandBackStep([&] { innerStep = std::this_thread::get_id(); });
        });
        EXPECT_EQ(unused.Waits(), 0);
    });
    EXPECT_NE(outer, ui);
    EXPECT_EQ(inner, outer);
    EXPECT_EQ(innerStep, ui);
}

// A toolkit's wait belongs to the user-interface thread (Qt's holds the event filter of the
// application object): a long call within the work makes none on the worker.
class CountedWait : public FakeWait {
public:
    CountedWait() { ++made; }
    void RunOnWorker(const std::function<void()>& work) const override {
        workerThread = std::this_thread::get_id();
        work();
    }

    static inline std::atomic<int> made{0};
    static inline std::thread::id workerThread;
};

TEST(LongCallProtocol, AWaitIsMadeOnlyForACallThatNeedsOne) {
    CountedWait::made = 0;
    std::thread::id worker;
    bool innerRan = false;
    platform::RunLongCallWith<CountedWait>([&] {
        worker = std::this_thread::get_id();
        platform::RunLongCallWith<CountedWait>([&] { innerRan = true; });
    });
    EXPECT_TRUE(innerRan);
    EXPECT_EQ(CountedWait::made.load(), 1);
    EXPECT_EQ(CountedWait::workerThread, worker) << "the toolkit sets up the worker itself";
}

// A step may itself make a long call (a message box's answer that starts a removal): that call
// runs on a worker of its own, and its steps come back while the first step still waits.
TEST(LongCallProtocol, ALongCallWithinAStepRunsOnAWorkerOfItsOwn) {
    FakeWait wait;
    Trace trace;
    const std::thread::id ui = std::this_thread::get_id();
    std::thread::id outer;
    std::thread::id inner;
    std::thread::id innerStep;
    RunLongCall(wait, [&] {
        outer = std::this_thread::get_id();
        trace.Add("outer work");
        HandBackStep([&] {
            trace.Add("outer step begins");
            FakeWait innerWait;
            RunLongCall(innerWait, [&] {
                inner = std::this_thread::get_id();
                trace.Add("inner work");
                HandBackStep([&] {
                    innerStep = std::this_thread::get_id();
                    trace.Add("inner step");
                });
            });
            trace.Add("outer step ends");
        });
        trace.Add("outer work goes on");
    });
    EXPECT_NE(inner, ui);
    EXPECT_NE(inner, outer);
    EXPECT_EQ(innerStep, ui);
    EXPECT_EQ(trace.Entries(),
              (std::vector<std::string>{"outer work", "outer step begins", "inner work",
                                        "inner step", "outer step ends", "outer work goes on"}));
}

TEST(LongCallProtocol, WhatTheWorkThrowsComesOutOnTheWaitingThread) {
    FakeWait wait;
    std::thread::id caught;
    try {
        RunLongCall(wait, [] { throw std::runtime_error("work failed"); });
        ADD_FAILURE() << "nothing was thrown";
    } catch (const std::runtime_error& error) {
        caught = std::this_thread::get_id();
        EXPECT_STREQ(error.what(), "work failed");
    }
    EXPECT_EQ(caught, std::this_thread::get_id());
}

TEST(LongCallProtocol, WhatAStepThrowsComesOutOnTheWorkerThatHandedItBack) {
    FakeWait wait;
    std::thread::id worker;
    std::thread::id caught;
    bool wentOn = false;
    RunLongCall(wait, [&] {
        worker = std::this_thread::get_id();
        try {
            HandBackStep([] { throw std::runtime_error("step failed"); });
        } catch (const std::runtime_error& error) {
            caught = std::this_thread::get_id();
            EXPECT_STREQ(error.what(), "step failed");
        }
        HandBackStep([&] { wentOn = true; });
    });
    EXPECT_EQ(caught, worker);
    EXPECT_TRUE(wentOn);
}

TEST(LongCallProtocol, AStepsFailureTheWorkLeavesComesOutOfTheCall) {
    FakeWait wait;
    EXPECT_THROW(RunLongCall(wait, [] { HandBackStep([] { throw std::logic_error("step"); }); }),
                 std::logic_error);
}

TEST(LongCallProtocol, AStepOutsideAnyCallRunsAtOnceOnTheCallingThread) {
    std::thread::id ran;
    HandBackStep([&] { ran = std::this_thread::get_id(); });
    EXPECT_EQ(ran, std::this_thread::get_id());
}

TEST(LongCallProtocol, AToolkitThatCannotWaitStillGetsEveryStep) {
    FakeWait wait(false);
    int steps = 0;
    RunLongCall(wait, [&] {
        for (int i = 0; i < 5; ++i) {
            HandBackStep([&] { ++steps; });
        }
    });
    EXPECT_EQ(steps, 5);
}

TEST(LongCallProtocol, ACallThatReturnsWithinTheGlanceNeverLetsTheToolkitRun) {
    FakeWait wait;
    int steps = 0;
    RunLongCall(
        wait, [&] { HandBackStep([&] { ++steps; }); }, 60s);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(wait.Waits(), 0);
}

TEST(LongCallProtocol, ALongerCallWaitsWithTheToolkitOnceTheGlanceIsOver) {
    FakeWait wait;
    bool waited = false;
    RunLongCall(
        wait, [&] { waited = wait.UntilWaited(); }, 1ms);
    EXPECT_TRUE(waited);
    EXPECT_FALSE(wait.MissedWake());
}

// Through the toolkit's own wait (Qt's event loop, or the Win32 message wait), which needs no
// window: steps come back to the calling thread, and a failure of the work comes out there.
TEST(ToolkitLongCall, HandsStepsBackAndThrowsAgainWhatTheWorkThrew) {
    const std::thread::id caller = std::this_thread::get_id();
    std::thread::id worker;
    std::thread::id step;
    platform::RunWithUiAlive([&] {
        worker = std::this_thread::get_id();
        platform::RunOnUiThread([&] { step = std::this_thread::get_id(); });
    });
    EXPECT_NE(worker, caller);
    EXPECT_EQ(step, caller);
    EXPECT_THROW(platform::RunWithUiAlive([] { throw std::runtime_error("lecture impossible"); }),
                 std::runtime_error);
}

}  // namespace
