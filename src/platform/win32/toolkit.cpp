#include "platform/toolkit.h"

#include <windows.h>

#include <commctrl.h>
#include <ole2.h>

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "platform/files/win32/com_apartment_win32.h"
#include "platform/win32/accessibility.h"
#include "platform/win32/handles.h"
#include "platform/win32/lifetime.h"
#include "platform/win32/message_pump.h"
#include "platform/win32/registry.h"

namespace platform {
namespace {

bool gStarted = false;
bool gOleStarted = false;

// Messages the user-interface thread still handles while a long call runs: painting and timers
// (a marquee bar's step, a caret). Input and the program's own wake-ups wait in the queue.
constexpr UINT kAliveMask = QS_PAINT | QS_TIMER | QS_SENDMESSAGE;
// WM_TIMER to WM_SYSTIMER: timers of the windows and of the system (caret blink).
constexpr UINT kSystemTimer = 0x0118;

void DispatchRange(UINT first, UINT last) {
    MSG message;
    while (PeekMessageW(&message, nullptr, first, last, PM_REMOVE)) {
        DispatchMessageW(&message);
    }
}

// One call of RunWithUiAlive, shared by the user-interface thread that waits in it and the
// worker that runs its work. The worker only hands steps over and says it has finished; the
// user-interface thread runs the steps.
struct LongCall {
    // Set by the worker when a step waits or the work has returned.
    win32::UniqueEvent wake;
    std::mutex mutex;
    // Told of every change of the two below.
    std::condition_variable stepDone;
    // Guarded by `mutex`: the step the worker waits for (set by the worker, cleared by the
    // user-interface thread once it ran), and whether the work has returned.
    const std::function<void()>* step = nullptr;
    bool finished = false;
    // Written by the worker before it says it finished, read after.
    std::exception_ptr failure;
};

// On a worker of RunWithUiAlive, the call it works for; null on every other thread.
thread_local LongCall* tWorkerCall = nullptr;

}  // namespace

void InitToolkit(int&, char**) {
    if (gStarted) {
        return;
    }
    gStarted = true;
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_BAR_CLASSES |
                     ICC_PROGRESS_CLASS | ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES | ICC_LINK_CLASS;
    InitCommonControlsEx(&controls);
    // The program speaks French whatever the desktop's language: the system's own texts
    // (standard buttons) come in French where Windows has them.
    SetThreadUILanguage(MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH));
    // Drag and drop, and the shell's choosers, need the apartment OLE sets up.
    gOleStarted = SUCCEEDED(OleInitialize(nullptr));
    win32::CreateMessageWindow();
}

void EndToolkit() {
    // Windows first, with their controls, which still use menus, pictures and fonts.
    win32::DestroyAllWindows();
    win32::ReleaseMenus();
    win32::ReleaseToolbar();
    win32::ReleaseFonts();
    win32::ReleaseImages();
    win32::ReleaseDefaultFont();
    win32::DestroyMessageWindow();
    win32::ReleaseAccessibility();
    if (gOleStarted) {
        OleUninitialize();
        gOleStarted = false;
    }
    gStarted = false;
}

void RunWithUiAlive(const std::function<void()>& work) {
    // A long call within a longer one: its worker is already off the user-interface thread.
    if (tWorkerCall != nullptr) {
        work();
        return;
    }
    LongCall call;
    call.wake.reset(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    if (!call.wake) {
        work();
        return;
    }
    std::thread worker([&] {
        // A walk on this worker may call the shell (the recycle bin's file operation).
        const win32::ComApartment com;
        tWorkerCall = &call;
        try {
            work();
        } catch (...) {
            call.failure = std::current_exception();
        }
        tWorkerCall = nullptr;
        {
            const std::lock_guard hold(call.mutex);
            call.finished = true;
        }
        call.stepDone.notify_all();
        SetEvent(call.wake.get());
    });
    HANDLE wake = call.wake.get();
    std::unique_lock lock(call.mutex);
    while (!call.finished) {
        if (call.step != nullptr) {
            const std::function<void()>* step = call.step;
            lock.unlock();
            // Everything is handled as usual while the step runs: it may wait for the user.
            (*step)();
            lock.lock();
            call.step = nullptr;
            call.stepDone.notify_all();
            continue;
        }
        lock.unlock();
        const DWORD woke = MsgWaitForMultipleObjectsEx(1, &wake, INFINITE, kAliveMask, 0);
        if (woke == WAIT_FAILED) {
            // Nothing left to wait with but the worker itself.
            lock.lock();
            call.stepDone.wait(lock, [&] { return call.finished || call.step != nullptr; });
            continue;
        }
        // Sent messages are delivered by the peeks themselves.
        DispatchRange(WM_TIMER, kSystemTimer);
        DispatchRange(WM_PAINT, WM_PAINT);
        lock.lock();
    }
    lock.unlock();
    worker.join();
    if (call.failure) {
        std::rethrow_exception(call.failure);
    }
}

void RunOnUiThread(const std::function<void()>& step) {
    LongCall* call = tWorkerCall;
    if (call == nullptr) {
        step();
        return;
    }
    std::unique_lock lock(call->mutex);
    call->step = &step;
    call->stepDone.notify_all();
    SetEvent(call->wake.get());
    call->stepDone.wait(lock, [&] { return call->step == nullptr; });
}

void ProcessPendingToolkitEvents() {
    // What is there now, not what keeps arriving: a bounded number of messages.
    constexpr int kAtMost = 10000;
    MSG message;
    for (int i = 0; i < kAtMost && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE); ++i) {
        win32::HandleMessage(message);
    }
}

}  // namespace platform
