#include "platform/filelist/ui_alive.h"

#include <chrono>
#include <future>
#include <thread>

#include "platform/toolkit.h"

namespace platform::filelist {
namespace {

// Under this, nobody sees the window wait, and nothing else gets to run in between.
constexpr std::chrono::milliseconds kGlance{10};

}  // namespace

void RunKeepingUiAlive(const std::function<void()>& work) {
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    std::thread worker([&] {
        work();
        done.set_value();
    });
    if (finished.wait_for(kGlance) != std::future_status::ready) {
        platform::RunWithUiAlive([&] { finished.wait(); });
    }
    worker.join();
}

}  // namespace platform::filelist
