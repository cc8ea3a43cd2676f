// Threads nobody waits for, counted so that the end of the program knows whether one may still
// wake (both toolkit sides).
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/toolkit.h"

namespace platform {
namespace {

std::atomic<int> gRunning{0};

}  // namespace

void RunDetached(std::function<void()> work) {
    gRunning.fetch_add(1);
    std::thread([work = std::move(work)]() mutable {
        work();
        // What it owned goes before it counts as ended.
        work = nullptr;
        gRunning.fetch_sub(1);
    }).detach();
}

int DetachedWorkRunning() {
    return gRunning.load();
}

bool AnswersWithin(std::function<void()> ask, std::chrono::milliseconds within) {
    struct Question {
        std::mutex mutex;
        std::condition_variable answered;
        bool done = false;
    };
    auto question = std::make_shared<Question>();
    RunDetached([question, ask = std::move(ask)] {
        ask();
        const std::lock_guard lock(question->mutex);
        question->done = true;
        question->answered.notify_all();
    });
    std::unique_lock lock(question->mutex);
    return question->answered.wait_for(lock, within, [&] { return question->done; });
}

}  // namespace platform
