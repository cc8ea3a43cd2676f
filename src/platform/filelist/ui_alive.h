// A call of the file list that may take long (reading or sorting a folder), made on a worker
// while the user-interface thread waits for it.
#pragma once

#include <functional>

namespace platform::filelist {

// Runs `work` as platform::RunWithUiAlive does, after a glance: a call that returns within it
// returns before anything else happens, so a short read never lets a paint or a timer in.
void RunKeepingUiAlive(const std::function<void()>& work);

}  // namespace platform::filelist
