// Start and end of the toolkit, and the one way to run a long call without freezing windows.
#pragma once

#include <functional>

namespace platform {

// Starts the toolkit: the application object, French texts for standard buttons, the accessible
// application name. Safe to call once per process.
void InitToolkit(int& argc, char** argv);

// Releases every window, control, font and picture the toolkit holds.
void EndToolkit();

// Runs `work` on a worker thread. Meanwhile the calling (user-interface) thread keeps
// delivering paint and timer events, so windows repaint and busy bars move, but it takes no
// user input, and program events that arrive meanwhile only wait in the queue, as if the call
// had been made on the user-interface thread itself. Returns when `work` has returned.
void RunWithUiAlive(const std::function<void()>& work);

// Lets the toolkit deliver what is pending (paint, timers, posted events) without waiting.
void ProcessPendingToolkitEvents();

}  // namespace platform
