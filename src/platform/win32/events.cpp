#include "platform/events.h"

#include <windows.h>

#include <algorithm>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/win32/layer.h"
#include "platform/win32/message_pump.h"

namespace platform {
namespace {

// The program's queue: touched on the user-interface thread only.
std::deque<Event> gQueue;
Event gCurrent;

// Events posted by other threads, until the user-interface thread takes them. Guarded by
// gInboxLock; the only state shared between threads here.
std::mutex gInboxLock;
std::vector<Event> gInbox;

bool SameReport(const Event& a, const Event& b) {
    return a.kind == b.kind && a.window == b.window && a.source == b.source && a.type == b.type &&
           a.droppedFiles == b.droppedFiles;
}

EventKind TakeFrontOrNone() {
    if (gQueue.empty()) {
        gCurrent = Event{};
    } else {
        gCurrent = std::move(gQueue.front());
        gQueue.pop_front();
    }
    return gCurrent.kind;
}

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

EventKind WaitForEvent() {
    while (gQueue.empty()) {
        MSG message;
        // 0 is a quit request, which nothing of the program makes: the program ends only
        // through its own loop, so it is let go by.
        if (GetMessageW(&message, nullptr, 0, 0) == -1) {
            break;
        }
        win32::HandleMessage(message);
    }
    return TakeFrontOrNone();
}

EventKind WaitForEventFor(int milliseconds) {
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(std::max(0, milliseconds));
    for (ULONGLONG now = GetTickCount64(); gQueue.empty() && now < deadline;
         now = GetTickCount64()) {
        MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(deadline - now), QS_ALLINPUT,
                                    MWMO_INPUTAVAILABLE);
        MSG message;
        // Messages that keep coming do not hold the wait past its time.
        while (gQueue.empty() && GetTickCount64() < deadline &&
               PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            win32::HandleMessage(message);
        }
    }
    return TakeFrontOrNone();
}

const Event& CurrentEvent() {
    return gCurrent;
}
int EventSource() {
    return gCurrent.source;
}
int EventWindow() {
    return gCurrent.window;
}
ControlEventType EventSubtype() {
    return gCurrent.type;
}
std::vector<std::string> DroppedFiles() {
    return gCurrent.droppedFiles;
}

void PostEvent(const Event& event) {
    if (event.kind == EventKind::ControlEvent && event.type == ControlEventType::Change &&
        !gQueue.empty() && SameReport(gQueue.back(), event)) {
        return;
    }
    const bool wasEmpty = gQueue.empty();
    gQueue.push_back(event);
    // A wait blocked in the system's queue sees it even when it was posted while a message
    // was being sent to one of the windows (which the wait handles without returning).
    if (wasEmpty) {
        WakePump();
    }
}

bool HasPendingEvents() {
    return !gQueue.empty();
}

void DiscardPendingEvents() {
    gQueue.clear();
}

}  // namespace platform
