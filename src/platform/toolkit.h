// Start and end of the toolkit, and the one way to run a long call without freezing windows.
#pragma once

#include <chrono>
#include <functional>

namespace platform {

// Starts the toolkit: the application object, French texts for standard buttons, the accessible
// application name. Safe to call once per process.
void InitToolkit(int& argc, char** argv);

// Releases every window, control, font and picture the toolkit holds.
void EndToolkit();

// Runs `work` on a worker thread. Meanwhile the calling (user-interface) thread keeps
// delivering paint and timer events, so windows repaint and busy bars move, but it takes no
// user input, and program events and socket activity (a folder watch's reports) that arrive
// meanwhile only wait, as if the call had been made on the user-interface thread itself.
// Returns when `work` has returned; what `work` throws is thrown again here. `work` may hand
// steps back with RunOnUiThread. Called from inside such a `work` (a long call within a longer
// one), runs `work` right there.
void RunWithUiAlive(const std::function<void()>& work);
// The same, but for up to `glance` the calling thread only waits: a call that returns by then
// returns before anything else is handled, and nobody sees the window wait.
void RunWithUiAlive(const std::function<void()>& work, std::chrono::milliseconds glance);

// Runs `step` on the user-interface thread and returns when it is done. From the worker of
// RunWithUiAlive, the worker waits meanwhile and the user-interface thread handles everything
// as usual while `step` runs (a message box can be answered), and what `step` throws is thrown
// again on the worker; on the user-interface thread, runs `step` at once.
void RunOnUiThread(const std::function<void()>& step);

// Lets the toolkit deliver what is pending (paint, timers, posted events) without waiting.
void ProcessPendingToolkitEvents();

}  // namespace platform
