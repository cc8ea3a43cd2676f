// Threads nobody waits for, counted so that the end of the program knows whether one may still
// wake (both toolkit sides).
#include <atomic>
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

}  // namespace platform
