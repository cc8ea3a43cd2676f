#include "platform/events.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <algorithm>
#include <deque>

namespace platform {
namespace {

std::deque<Event> gQueue;
Event gCurrent;

bool SameReport(const Event& a, const Event& b) {
    return a.kind == b.kind && a.window == b.window && a.source == b.source && a.type == b.type &&
           a.droppedFiles == b.droppedFiles;
}

EventKind TakeFront() {
    gCurrent = gQueue.front();
    gQueue.pop_front();
    return gCurrent.kind;
}

}  // namespace

EventKind WaitForEvent() {
    while (gQueue.empty()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return TakeFront();
}

EventKind WaitForEventFor(int milliseconds) {
    QDeadlineTimer deadline(milliseconds, Qt::PreciseTimer);
    // A timer wakes the blocking wait when nothing else happens before the deadline; it is
    // started again for what remains, since a wake-up may come a little early.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    while (gQueue.empty() && !deadline.hasExpired()) {
        wake.start(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    if (gQueue.empty()) {
        gCurrent = Event{};
        return EventKind::None;
    }
    return TakeFront();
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
    gQueue.push_back(event);
    // Wake a blocking wait that is not woken by a toolkit event of its own.
    if (auto* app = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(
            app, [] {}, Qt::QueuedConnection);
    }
}

bool HasPendingEvents() {
    return !gQueue.empty();
}

void DiscardPendingEvents() {
    gQueue.clear();
}

}  // namespace platform
