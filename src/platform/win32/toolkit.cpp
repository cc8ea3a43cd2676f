#include "platform/toolkit.h"

#include <windows.h>

#include <commctrl.h>
#include <ole2.h>

#include <exception>
#include <thread>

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
    win32::UniqueEvent done(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!done) {
        work();
        return;
    }
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        SetEvent(done.get());
    });
    HANDLE waitFor = done.get();
    for (;;) {
        const DWORD woke = MsgWaitForMultipleObjectsEx(1, &waitFor, INFINITE, kAliveMask, 0);
        if (woke == WAIT_OBJECT_0 || woke == WAIT_FAILED) {
            break;
        }
        // Sent messages are delivered by the peeks themselves.
        DispatchRange(WM_TIMER, kSystemTimer);
        DispatchRange(WM_PAINT, WM_PAINT);
    }
    worker.join();
    if (failure) {
        std::rethrow_exception(failure);
    }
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
