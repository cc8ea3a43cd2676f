// How a worker nobody waits for hands its result back to the user-interface thread.
#pragma once

#include <QCoreApplication>
#include <QPointer>
#include <utility>

namespace platform::filelist {

// Runs `step(target)` on the user-interface thread, if `target` still exists by then. From any
// thread; `target` was taken on the user-interface thread.
template <typename Target, typename Step>
void PostBack(const QPointer<Target>& target, Step step) {
    if (QCoreApplication* application = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(
            application,
            [target, step = std::move(step)]() mutable {
                if (!target.isNull()) {
                    step(*target);
                }
            },
            Qt::QueuedConnection);
    }
}

}  // namespace platform::filelist
