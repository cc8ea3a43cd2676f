#include "platform/events.h"

#include <windows.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/event_queue.h"
#include "platform/win32/layer.h"
#include "platform/win32/message_pump.h"

namespace platform {
namespace {

// Events posted by other threads, until the user-interface thread takes them. Guarded by
// gInboxLock; the only state shared between threads here.
std::mutex gInboxLock;
std::vector<Event> gInbox;

void WakePump() {
    if (HWND window = win32::MessageWindow()) {
        PostMessageW(window, win32::EventsWaitingMessage(), 0, 0);
    }
}

}  // namespace

namespace win32 {

void PostEventFromAnyThread(const Event& event) {
    {
        std::lock_guard<std::mutex> hold(gInboxLock);
        gInbox.push_back(event);
    }
    WakePump();
}

void TakeEventsFromOtherThreads() {
    std::vector<Event> arrived;
    {
        std::lock_guard<std::mutex> hold(gInboxLock);
        arrived.swap(gInbox);
    }
    for (const Event& event : arrived) {
        PostEvent(event);
    }
}

}  // namespace win32

void PostEventFromAnyThread(const Event& event) {
    win32::PostEventFromAnyThread(event);
}

EventKind WaitForEvent() {
    while (queue::Empty()) {
        MSG message;
        // 0 is a quit request, which nothing of the program makes: the program ends only
        // through its own loop, so it is let go by.
        if (GetMessageW(&message, nullptr, 0, 0) == -1) {
            break;
        }
        win32::HandleMessage(message);
    }
    return queue::TakeFrontOrNone();
}

EventKind WaitForEventFor(int milliseconds) {
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(std::max(0, milliseconds));
    for (ULONGLONG now = GetTickCount64(); queue::Empty() && now < deadline;
         now = GetTickCount64()) {
        MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(deadline - now), QS_ALLINPUT,
                                    MWMO_INPUTAVAILABLE);
        MSG message;
        // Messages that keep coming do not hold the wait past its time.
        while (queue::Empty() && GetTickCount64() < deadline &&
               PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            win32::HandleMessage(message);
        }
    }
    return queue::TakeFrontOrNone();
}

void PostEvent(const Event& event) {
    // A wait blocked in the system's queue sees it even when it was posted while a message
    // was being sent to one of the windows (which the wait handles without returning).
    if (queue::Push(event)) {
        WakePump();
    }
}

}  // namespace platform
