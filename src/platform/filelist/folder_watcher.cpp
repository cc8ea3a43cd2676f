#include "platform/filelist/folder_watcher.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <algorithm>
#include <array>

namespace platform::filelist {
namespace {

// Entries created, deleted or renamed, and any change of their size, attributes or times;
// the folder itself going away is a change too.
constexpr std::uint32_t kWatchedEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                         IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_DELETE_SELF |
                                         IN_MOVE_SELF | IN_ONLYDIR;

}  // namespace

FolderWatcher::FolderWatcher(QObject* parent) : QObject(parent) {
    inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotify_ >= 0) {
        notifier_ = new QSocketNotifier(inotify_, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &FolderWatcher::DrainEvents);
    }
    settle_.setSingleShot(true);
    connect(&settle_, &QTimer::timeout, this, &FolderWatcher::Fire);
}

FolderWatcher::~FolderWatcher() {
    if (inotify_ >= 0) {
        close(inotify_);
    }
}

void FolderWatcher::Watch(const std::string& folder) {
    if (inotify_ < 0) {
        return;
    }
    if (watch_ >= 0) {
        inotify_rm_watch(inotify_, watch_);
        watch_ = -1;
    }
    settle_.stop();
    burst_.invalidate();
    if (!folder.empty() && folder.find('\0') == std::string::npos) {
        watch_ = inotify_add_watch(inotify_, folder.c_str(), kWatchedEvents);
    }
    // Events of the folder watched before would be taken for changes of the new one.
    DrainEvents();
    settle_.stop();
    burst_.invalidate();
}

void FolderWatcher::DrainEvents() {
    alignas(inotify_event) std::array<char, 16384> buffer;
    bool any = false;
    while (true) {
        const ssize_t got = read(inotify_, buffer.data(), buffer.size());
        if (got <= 0) {
            break;
        }
        // Only the number of the watch matters: the whole folder is re-read anyway.
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
            if (event->wd == watch_ || (event->mask & IN_Q_OVERFLOW) != 0) {
                any = true;
            }
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    if (!any || watch_ < 0) {
        return;
    }
    if (!burst_.isValid()) {
        burst_.start();
    }
    const qint64 waited = burst_.elapsed();
    settle_.start(
        static_cast<int>(std::min<qint64>(kSettleMs, std::max<qint64>(0, kMaxDelayMs - waited))));
}

void FolderWatcher::Fire() {
    burst_.invalidate();
    emit Changed();
}

}  // namespace platform::filelist
