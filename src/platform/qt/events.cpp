#include "platform/events.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <algorithm>

#include "platform/event_queue.h"

namespace platform {

EventKind WaitForEvent() {
    while (queue::Empty()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return queue::TakeFrontOrNone();
}

EventKind WaitForEventFor(int milliseconds) {
    QDeadlineTimer deadline(milliseconds, Qt::PreciseTimer);
    // A timer wakes the blocking wait when nothing else happens before the deadline; it is
    // started again for what remains, since a wake-up may come a little early.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    while (queue::Empty() && !deadline.hasExpired()) {
        wake.start(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return queue::TakeFrontOrNone();
}

void PostEvent(const Event& event) {
    queue::Push(event);
    // Wake a blocking wait that is not woken by a toolkit event of its own.
    if (auto* app = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(
            app, [] {}, Qt::QueuedConnection);
    }
}

void PostEventFromAnyThread(const Event& event) {
    // Queued to the application object, which lives on the user-interface thread; an event
    // posted after the toolkit ended is dropped.
    if (auto* app = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(
            app, [event] { PostEvent(event); }, Qt::QueuedConnection);
    }
}

}  // namespace platform
