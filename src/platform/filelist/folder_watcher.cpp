#include "platform/filelist/folder_watcher.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <algorithm>
#include <array>
#include <cerrno>

namespace platform::filelist {
namespace {

// Entries created, deleted or renamed, and any change of their size, attributes or times;
// the folder itself going away is a change too.
constexpr std::uint32_t kWatchedEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                         IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_DELETE_SELF |
                                         IN_MOVE_SELF | IN_ONLYDIR;
// After these the watch no longer sees the folder that the path names.
constexpr std::uint32_t kWatchLost = IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT;

}  // namespace

FolderWatcher::FolderWatcher(QObject* parent) : QObject(parent) {
    settle_.setSingleShot(true);
    connect(&settle_, &QTimer::timeout, this, &FolderWatcher::Fire);
    rearm_.setInterval(kRearmMs);
    connect(&rearm_, &QTimer::timeout, this, &FolderWatcher::TryRearm);
}

FolderWatcher::~FolderWatcher() {
    if (inotify_ >= 0) {
        close(inotify_);
    }
}

bool FolderWatcher::Open() {
    if (inotify_ < 0) {
        inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (inotify_ >= 0) {
            notifier_ = new QSocketNotifier(inotify_, QSocketNotifier::Read, this);
            connect(notifier_, &QSocketNotifier::activated, this, &FolderWatcher::DrainEvents);
        }
    }
    return inotify_ >= 0;
}

void FolderWatcher::Watch(const std::string& folder) {
    folder_ = folder;
    settle_.stop();
    rearm_.stop();
    burst_.invalidate();
    if (watch_ >= 0) {
        inotify_rm_watch(inotify_, watch_);
        watch_ = -1;
    }
    // Changes of the folder watched before would be taken for changes of the new one.
    Discard();
    if (!folder_.empty()) {
        Arm();
    }
}

int FolderWatcher::Arm() {
    if (watch_ >= 0) {
        inotify_rm_watch(inotify_, watch_);
        watch_ = -1;
    }
    int error = ENOENT;
    // A zero byte would cut the path short and watch another folder.
    if (folder_.find('\0') != std::string::npos) {
        error = ENOENT;
    } else if (!Open()) {
        error = errno;
    } else {
        watch_ = inotify_add_watch(inotify_, folder_.c_str(), kWatchedEvents);
        error = watch_ >= 0 ? 0 : errno;
    }
    if (watch_ >= 0) {
        rearm_.stop();
    } else if (!rearm_.isActive()) {
        rearm_.start();
    }
    return error;
}

void FolderWatcher::TryRearm() {
    const int error = Arm();
    // Whatever happened while nothing was watched is only known by reading the folder again;
    // a folder that is still missing has nothing new to show.
    if (error != ENOENT && error != ENOTDIR) {
        Schedule();
    }
}

void FolderWatcher::Discard() {
    if (inotify_ < 0) {
        return;
    }
    alignas(inotify_event) std::array<char, 16384> buffer;
    while (read(inotify_, buffer.data(), buffer.size()) > 0) {
    }
}

void FolderWatcher::DrainEvents() {
    alignas(inotify_event) std::array<char, 16384> buffer;
    bool changed = false;
    bool lost = false;
    while (true) {
        const ssize_t got = read(inotify_, buffer.data(), buffer.size());
        if (got <= 0) {
            break;
        }
        // Which entry changed does not matter: the whole folder is read again anyway.
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
            if ((event->mask & IN_Q_OVERFLOW) != 0) {
                // Changes were dropped, the loss of the watch perhaps among them.
                changed = lost = true;
            } else if (event->wd == watch_ && watch_ >= 0) {
                changed = true;
                lost = lost || (event->mask & kWatchLost) != 0;
            }
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    if (folder_.empty()) {
        return;
    }
    if (lost) {
        Arm();
    }
    if (changed) {
        Schedule();
    }
}

void FolderWatcher::Schedule() {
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
