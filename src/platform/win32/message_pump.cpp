/*
 * Passes each message through a fixed chain: program key strokes, then Tab, then dialog keys, and
 * what none of them takes is translated and dispatched. Beside it stands one window without a
 * screen presence, whose procedure collects the events of other threads when kEventsWaiting
 * arrives. CreateMessageWindow has to succeed before MessageWindow returns a usable handle.
 */
#include "platform/win32/message_pump.h"

#include "platform/win32/handles.h"
#include "platform/win32/registry.h"
#include "platform/win32/top_window.h"

namespace platform::win32 {
namespace {

constexpr wchar_t kMessageWindowClass[] = L"KorvelVireoMessages";
// Posted to the message window: events from other threads are waiting.
constexpr UINT kEventsWaiting = WM_APP + 1;

UniqueWindow gMessageWindow;

LRESULT CALLBACK MessageWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kEventsWaiting) {
        TakeEventsFromOtherThreads();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

void HandleMessage(MSG& message) {
    if (DeliverKeyStroke(message) || MoveFocusWithTab(message)) {
        return;
    }
    // Enter, Escape and the arrows work as in a dialog, within the window the message is for.
    HWND root = message.hwnd != nullptr ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    // Mouse, paint and timer messages skip IsDialogMessageW. When it returns true it has already
    // processed the message, so dispatching it too would handle it twice.
    if (root != nullptr && TopWindow::FromHandle(root) != nullptr &&
        message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST &&
        IsDialogMessageW(root, &message)) {
        return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

bool CreateMessageWindow() {
    // A repeated call keeps the existing window and its handle.
    if (gMessageWindow) {
        return true;
    }
    if (!EnsureWindowClass(kMessageWindowClass, MessageWindowProcedure, IDC_ARROW, nullptr)) {
        return false;
    }
    gMessageWindow.reset(CreateWindowExW(0, kMessageWindowClass, nullptr, 0, 0, 0, 0, 0,
                                         HWND_MESSAGE, nullptr, Instance(), nullptr));
    return gMessageWindow != nullptr;
}

void DestroyMessageWindow() {
    gMessageWindow.reset();
}

HWND MessageWindow() {
    return gMessageWindow.get();
}

UINT EventsWaitingMessage() {
    return kEventsWaiting;
}

}  // namespace platform::win32
