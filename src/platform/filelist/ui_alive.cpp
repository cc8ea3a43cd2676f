#include "platform/filelist/ui_alive.h"

#include <chrono>

#include "platform/toolkit.h"

namespace platform::filelist {
namespace {

// Under this, nobody sees the window wait, and nothing else gets to run in between.
constexpr std::chrono::milliseconds kGlance{10};

}  // namespace

void RunKeepingUiAlive(const std::function<void()>& work) {
    platform::RunWithUiAlive(work, kGlance);
}

}  // namespace platform::filelist
