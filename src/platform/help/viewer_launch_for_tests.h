// Test seams of the help viewer's start from the explorer.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace platform::help {

// Starts `program` instead of the viewer beside the executable, and waits at most `bound` for
// its answer; an empty program restores the real viewer and its bound.
void SetViewerProgramForTests(const std::string& program, std::chrono::milliseconds bound);
// The processes of the viewers that answered and have not been seen to end.
std::vector<pid_t> RunningViewersForTests();
// Ends every viewer started and waits until each has ended.
void EndViewersForTests();

}  // namespace platform::help
