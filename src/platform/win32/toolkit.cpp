#include "platform/toolkit.h"

#include <windows.h>

#include <commctrl.h>
#include <ole2.h>

#include <cstdio>
#include <cstdlib>

#include "platform/files/win32/com_apartment_win32.h"
#include "platform/long_call_protocol.h"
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

// The user-interface thread waits for a long call on an event the worker sets, handling paint
// and timer messages only. An auto-reset event stays set until the wait takes it, so no wake is
// lost between the check and the wait.
class LongCallWaitWin32 : public LongCallWait {
public:
    LongCallWaitWin32() : wake_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

    bool Wait() override {
        HANDLE wake = wake_.Get();
        if (!wake_.Valid() ||
            MsgWaitForMultipleObjectsEx(1, &wake, INFINITE, kAliveMask, 0) == WAIT_FAILED) {
            return false;
        }
        // Sent messages are delivered by the peeks themselves.
        DispatchRange(WM_TIMER, kSystemTimer);
        DispatchRange(WM_PAINT, WM_PAINT);
        return true;
    }
    void Wake() override {
        if (wake_.Valid()) {
            SetEvent(wake_.Get());
        }
    }
    void RunOnWorker(const std::function<void()>& work) const override {
        // A walk on this worker may call the shell (the recycle bin's file operation).
        const win32::ComApartment com;
        work();
    }

private:
    const win32::UniqueHandle wake_;  // set by the worker, waited on by the user-interface thread
};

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
    RunWithUiAlive(work, std::chrono::milliseconds{0});
}

void RunWithUiAlive(const std::function<void()>& work, std::chrono::milliseconds glance) {
    RunLongCallWith<LongCallWaitWin32>(work, glance);
}

void RunOnUiThread(const std::function<void()>& step) {
    HandBackStep(step);
}

void ProcessPendingToolkitEvents() {
    // What is there now, not what keeps arriving: a bounded number of messages.
    constexpr int kAtMost = 10000;
    MSG message;
    for (int i = 0; i < kAtMost && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE); ++i) {
        win32::HandleMessage(message);
    }
}

// The wait of RunWithUiAlive does not end the process on a close request yet: a close request
// waits for the long call as before.
void EndProgramOnClose(int) {}

void EndProcessNow(int code) {
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM) -> BOOL {
            ShowWindow(window, SW_HIDE);
            return TRUE;
        },
        0);
    std::fflush(nullptr);
    // Not ExitProcess: it would run the libraries' ends while a worker may still wake.
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(code));
    // TerminateProcess does not return for the calling process.
    std::abort();
}

}  // namespace platform
