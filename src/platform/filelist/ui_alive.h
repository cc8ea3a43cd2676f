// A call that may take long, made on a worker while the user-interface thread waits for it.
#pragma once

#include <functional>

namespace platform::filelist {

// Runs `work` on a worker thread and returns when it is done. Beyond a glance, the calling
// (user-interface) thread keeps windows repainting and timers running meanwhile, as
// platform::RunWithUiAlive does; a short call returns before anything else happens.
void RunKeepingUiAlive(const std::function<void()>& work);

}  // namespace platform::filelist
