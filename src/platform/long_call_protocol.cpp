#include "platform/long_call_protocol.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace platform {
namespace {

// A step the worker handed back, on the worker's stack until it is done.
struct HandedStep {
    const std::function<void()>& run;
    // Guarded by the call's mutex; set by the user-interface thread once the step returned.
    bool done = false;
    std::exception_ptr failure;
};

// One call of RunLongCall, shared by the user-interface thread that waits in it and the worker
// that runs its work. The worker only hands steps over and says it has finished; the
// user-interface thread runs the steps.
struct LongCall {
    explicit LongCall(LongCallWait& toolkitWait) : wait(toolkitWait) {}

    LongCallWait& wait;  // Wait and StepComing on the user-interface thread, Wake on the worker
    std::mutex mutex;
    // Told of every change of the members below.
    std::condition_variable changed;
    // Guarded by `mutex`: the step the worker waits for (set by the worker, cleared by the
    // user-interface thread as it takes it), and whether the work has returned.
    HandedStep* step = nullptr;
    bool finished = false;
    // Written by the worker before it says it finished, read after the worker has ended.
    std::exception_ptr failure;
};

// On a worker of RunLongCall, the call it works for; null on every other thread.
thread_local LongCall* tWorkerCall = nullptr;

void RunStep(HandedStep& step) {
    try {
        step.run();
    } catch (...) {
        step.failure = std::current_exception();
    }
}

// The user-interface thread's side: runs the steps handed back until the work has returned.
void ServeSteps(LongCall& call, std::chrono::milliseconds glance) {
    const auto glanceEnds = std::chrono::steady_clock::now() + glance;
    const auto somethingToDo = [&] { return call.finished || call.step != nullptr; };
    std::unique_lock lock(call.mutex);
    while (!call.finished) {
        if (HandedStep* step = call.step) {
            call.step = nullptr;
            lock.unlock();
            call.wait.StepComing();
            RunStep(*step);
            lock.lock();
            step->done = true;
            call.changed.notify_all();
            continue;
        }
        if (std::chrono::steady_clock::now() < glanceEnds) {
            call.changed.wait_until(lock, glanceEnds, somethingToDo);
            continue;
        }
        lock.unlock();
        const bool waited = call.wait.Wait();
        lock.lock();
        if (!waited) {
            // Nothing left to wait with but the worker itself.
            call.changed.wait(lock, somethingToDo);
        }
    }
}

}  // namespace

void RunLongCall(LongCallWait& wait, const std::function<void()>& work,
                 std::chrono::milliseconds glance) {
    if (OnLongCallWorker()) {
        work();
        return;
    }
    LongCall call(wait);
    std::thread worker([&call, &work] {
        tWorkerCall = &call;
        try {
            call.wait.RunOnWorker(work);
        } catch (...) {
            call.failure = std::current_exception();
        }
        tWorkerCall = nullptr;
        {
            const std::lock_guard hold(call.mutex);
            call.finished = true;
        }
        call.changed.notify_all();
        call.wait.Wake();
    });
    ServeSteps(call, glance);
    worker.join();
    if (call.failure) {
        std::rethrow_exception(call.failure);
    }
}

bool OnLongCallWorker() {
    return tWorkerCall != nullptr;
}

void HandBackStep(const std::function<void()>& step) {
    LongCall* call = tWorkerCall;
    if (call == nullptr) {
        step();
        return;
    }
    HandedStep handed{step, false, nullptr};
    {
        std::unique_lock lock(call->mutex);
        call->step = &handed;
        call->changed.notify_all();
        call->wait.Wake();
        call->changed.wait(lock, [&] { return handed.done; });
    }
    if (handed.failure) {
        std::rethrow_exception(handed.failure);
    }
}

}  // namespace platform
