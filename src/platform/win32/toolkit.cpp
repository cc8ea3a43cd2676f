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
// Once input is no longer held back: input, to be dropped, and posted messages, among which
// the window manager's close request (a posted WM_SYSCOMMAND). The program's own posted
// wake-ups still wait in the queue: they are left there.
constexpr UINT kLongMask = kAliveMask | QS_INPUT | QS_POSTMESSAGE;
// WM_TIMER to WM_SYSTIMER: timers of the windows and of the system (caret blink).
constexpr UINT kSystemTimer = 0x0118;

void DispatchRange(UINT first, UINT last) {
    MSG message;
    while (PeekMessageW(&message, nullptr, first, last, PM_REMOVE)) {
        DispatchMessageW(&message);
    }
}

// The close request of the window a message is for, sent as the system would send it for
// this message; false when the message asks for something else.
bool AsksToClose(const MSG& message) {
    switch (message.message) {
        case WM_SYSKEYDOWN:
            return message.wParam == VK_F4;
        case WM_NCLBUTTONDOWN:
            return message.wParam == HTCLOSE;
        default:
            return false;
    }
}

// A window command that starts a loop of its own (the window menu, a move or a size by the
// keyboard or the mouse), which would take the input the call drops.
bool StartsAModalLoop(const MSG& message) {
    switch (message.wParam & 0xFFF0) {
        case SC_KEYMENU:
        case SC_MOUSEMENU:
        case SC_MOVE:
        case SC_SIZE:
            return true;
        default:
            return false;
    }
}

// Takes the user's input out of the queue and drops it, as a disabled window drops it, but
// for the requests to close a window (its close box, Alt+F4), which go to that window. The
// window commands the system posts (the window manager's close request, a minimise) go on,
// but those that would start a loop of their own.
void DropInputButCloseRequests() {
    constexpr UINT kRanges[][2] = {{WM_KEYFIRST, WM_KEYLAST},
                                   {WM_MOUSEFIRST, WM_MOUSELAST},
                                   {WM_NCMOUSEMOVE, WM_NCXBUTTONDBLCLK}};
    for (const auto& range : kRanges) {
        MSG message;
        while (PeekMessageW(&message, nullptr, range[0], range[1], PM_REMOVE)) {
            if (AsksToClose(message) && message.hwnd != nullptr) {
                SendMessageW(GetAncestor(message.hwnd, GA_ROOT), WM_SYSCOMMAND, SC_CLOSE, 0);
            }
        }
    }
    MSG command;
    while (PeekMessageW(&command, nullptr, WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE)) {
        if (!StartsAModalLoop(command)) {
            DispatchMessageW(&command);
        }
    }
}

// The user-interface thread waits for a long call on an event the worker sets, handling paint
// and timer messages only for the call's first kInputHeld; a longer call may be stuck for
// good, and input is then taken and dropped, so that a close request is seen. Once the
// program's window asked to close, the call has kCloseGraceMs to return. An auto-reset event
// stays set until the wait takes it, so no wake is lost between the check and the wait.
class LongCallWaitWin32 : public LongCallWait {
public:
    LongCallWaitWin32() : wake_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

    bool Wait() override {
        if (moments_.CloseGraceOver()) {
            // A worker that has not returned by now may never: it cannot be stopped, and the
            // user who asked to close is not kept waiting for it.
            EndProcessNow(0);
        }
        const auto next = moments_.UntilNext();
        const bool isLong = !moments_.InputHeld();
        HANDLE wake = wake_.Get();
        if (!wake_.Valid() || MsgWaitForMultipleObjectsEx(
                                  1, &wake, next ? static_cast<DWORD>(next->count()) : INFINITE,
                                  isLong ? kLongMask : kAliveMask, 0) == WAIT_FAILED) {
            return false;
        }
        // Sent messages are delivered by the peeks themselves.
        DispatchRange(WM_TIMER, kSystemTimer);
        DispatchRange(WM_PAINT, WM_PAINT);
        if (isLong) {
            DropInputButCloseRequests();
        }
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
    LongCallMoments moments_;         // the user-interface thread's only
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
