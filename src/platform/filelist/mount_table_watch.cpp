#include "platform/filelist/mount_table_watch.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QVariant>

namespace platform::filelist {

MountTableWatch& MountTableWatch::Shared() {
    static QPointer<MountTableWatch> shared;
    if (shared.isNull()) {
        shared = new MountTableWatch;
    }
    return *shared;
}

MountTableWatch::MountTableWatch() : QObject(QCoreApplication::instance()) {
    // The kernel marks the mount table as an exceptional condition of the open file after each
    // change; only the mark matters, the table is never read here.
    const int table = open("/proc/self/mounts", O_RDONLY | O_CLOEXEC);
    if (table < 0) {
        return;
    }
    auto* notifier = new QSocketNotifier(table, QSocketNotifier::Exception, this);
    // Each change is told once: a long call of the user-interface thread must not hold it.
    notifier->setProperty("kvReportsOnce", QVariant(true));
    connect(notifier, &QSocketNotifier::activated, this, &MountTableWatch::Changed);
    connect(this, &QObject::destroyed, [table] { close(table); });
}

}  // namespace platform::filelist
