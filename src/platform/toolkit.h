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
// Input waits for a second; a call that runs longer may be stuck for good, and the input
// made from then on is dropped, as a disabled window drops it, so that the windows' close
// requests are seen (EndProgramOnClose).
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

// Runs `work` on a thread of its own that nobody waits for: a call on a file system that may
// never answer (a dead share, a stalled stick). `work` owns what it touches (copies, shared
// ownership) and reaches the user-interface thread only by posting. Any thread.
void RunDetached(std::function<void()> work);
// How many threads of RunDetached are still running.
int DetachedWorkRunning();

// How long a close request of the program's window waits for the long call under way
// (RunWithUiAlive) before the process ends without it.
inline constexpr int kCloseGraceMs = 2000;
// A close request of `window` ends the program: one that arrives while a long call runs ends
// the process (EndProcessNow(0)) once it has waited kCloseGraceMs and the call has not returned
// by then, as when a worker is stuck in the kernel on a volume that stopped answering. A call
// that returns in time goes on as usual, and the request then waits in the queue as any event.
void EndProgramOnClose(int window);

// Ends the process at once with `code`: its windows leave the screen and the standard streams
// are flushed, but nothing else is released and no destructor runs, so that a worker that
// still waits for a file system cannot wake among released values. The file services leave
// nothing half-written under a final name at any point, as for a killed process.
[[noreturn]] void EndProcessNow(int code);

}  // namespace platform
