// The one protocol behind platform::RunWithUiAlive and platform::RunOnUiThread, written once
// for both toolkit sides: a long call runs on a worker while the user-interface thread waits
// in the toolkit's own way, and steps the worker hands back run on the user-interface thread,
// in the order they were handed back. Each toolkit only says how its user-interface thread
// waits and how another thread wakes it (LongCallWait). Only the toolkit layer uses it.
#pragma once

#include <chrono>
#include <functional>

namespace platform {

// How one toolkit's user-interface thread waits while a long call runs. One object per call,
// made and destroyed on the user-interface thread.
class LongCallWait {
public:
    virtual ~LongCallWait() = default;

    // On the user-interface thread: waits for a Wake (a wake given before the wait counts, so
    // none is lost), keeping windows painted meanwhile; it may also return for nothing. False
    // when the toolkit cannot wait at all: the call then waits for its worker alone.
    virtual bool Wait() = 0;
    // From the worker: ends the current or the next Wait.
    virtual void Wake() = 0;
    // On the user-interface thread, just before a handed-back step runs, with everything the
    // step may need (it may wait for the user) handled as usual again.
    virtual void StepComing() {}
    // On the worker: runs the work, in whatever the toolkit needs the thread to be in first.
    virtual void RunOnWorker(const std::function<void()>& work) const { work(); }
};

// Runs `work` on a worker thread and returns once it has returned, serving the steps it hands
// back with HandBackStep meanwhile. For up to `glance` the calling thread only waits for the
// worker (a call that returns by then never lets the toolkit run anything); after that it
// waits with `wait`. An exception `work` throws is caught on the worker and thrown again here,
// once the worker has ended. Called from a worker of a long call (a long call within a longer
// one), runs `work` right there; called from a handed-back step, starts a call of its own.
void RunLongCall(LongCallWait& wait, const std::function<void()>& work,
                 std::chrono::milliseconds glance = std::chrono::milliseconds{0});

// Whether this thread is a worker of RunLongCall.
bool OnLongCallWorker();

// RunLongCall with a `Wait` made only when the call needs one: a long call within the work of
// another runs right there, and the toolkit's wait is never made on the worker.
template <typename Wait>
void RunLongCallWith(const std::function<void()>& work,
                     std::chrono::milliseconds glance = std::chrono::milliseconds{0}) {
    if (OnLongCallWorker()) {
        work();
        return;
    }
    Wait wait;
    RunLongCall(wait, work, glance);
}

// From a worker of RunLongCall: runs `step` on the thread that waits for the call and returns
// when it is done, throwing again on the worker what the step threw. On any other thread, runs
// `step` at once.
void HandBackStep(const std::function<void()>& step);

}  // namespace platform
