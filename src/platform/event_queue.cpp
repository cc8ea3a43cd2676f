/*
 * Keeps the waiting events in arrival order, and apart from them the one event taken last. Taking
 * the front moves it into that slot, which the accessors read until the next take overwrites it;
 * discarding the queue leaves it alone.
 */
#include "platform/event_queue.h"

#include <deque>

namespace platform {
namespace {

std::deque<Event> gQueue;
Event gCurrent;

bool SameReport(const Event& a, const Event& b) {
    return a.kind == b.kind && a.window == b.window && a.source == b.source && a.type == b.type &&
           a.droppedFiles == b.droppedFiles;
}

}  // namespace

namespace queue {

bool Empty() {
    return gQueue.empty();
}

bool Push(const Event& event) {
    // Only the last waiting event is compared, so Change, click, Change from one control stays
    // three events in order.
    if (event.kind == EventKind::ControlEvent && event.type == ControlEventType::Change &&
        !gQueue.empty() && SameReport(gQueue.back(), event)) {
        return false;
    }
    const bool wasEmpty = gQueue.empty();
    gQueue.push_back(event);
    return wasEmpty;
}

EventKind TakeFrontOrNone() {
    if (gQueue.empty()) {
        // With nothing waiting the old event is wiped, so the accessors answer -1 and None instead
        // of repeating it.
        gCurrent = Event{};
    } else {
        gCurrent = std::move(gQueue.front());
        gQueue.pop_front();
    }
    return gCurrent.kind;
}

bool HoldsCloseRequestOf(int window) {
    for (const Event& event : gQueue) {
        if (event.kind == EventKind::CloseRequest && event.window == window) {
            return true;
        }
    }
    return false;
}

}  // namespace queue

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

bool HasPendingEvents() {
    return !gQueue.empty();
}

void DiscardPendingEvents() {
    gQueue.clear();
}

}  // namespace platform
