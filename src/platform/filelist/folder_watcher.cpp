#include "platform/filelist/folder_watcher.h"

#include <sys/inotify.h>
#include <sys/stat.h>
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

void FolderWatcher::Unwatch() {
    if (watch_.watch >= 0) {
        inotify_rm_watch(inotify_, watch_.watch);
    }
    watch_ = WatchAttempt{};
}

void FolderWatcher::BeginWatch(const std::string& folder) {
    folder_ = folder;
    settle_.stop();
    rearm_.stop();
    burst_.invalidate();
    Unwatch();
    // Changes of the folder watched before would be taken for changes of the new one.
    Discard();
    Open();
    arming_ = !folder_.empty();
    changedWhileArming_ = lostWhileArming_ = overflowedWhileArming_ = false;
}

WatchAttempt FolderWatcher::AddWatch() const {
    WatchAttempt attempt;
    // A zero byte would cut the path short and watch another folder.
    if (folder_.empty() || folder_.find('\0') != std::string::npos) {
        attempt.error = ENOENT;
    } else if (inotify_ < 0) {
        attempt.error = EMFILE;
    } else {
        attempt.watch = inotify_add_watch(inotify_, folder_.c_str(), kWatchedEvents);
        attempt.error = attempt.watch >= 0 ? 0 : errno;
        struct stat st;
        if (attempt.watch >= 0 && stat(folder_.c_str(), &st) == 0) {
            attempt.device = st.st_dev;
            attempt.inode = st.st_ino;
        }
    }
    return attempt;
}

void FolderWatcher::EndWatch(const WatchAttempt& attempt) {
    if (!arming_) {
        return;
    }
    arming_ = false;
    watch_ = attempt;
    if (watch_.watch < 0) {
        rearm_.start();
        return;
    }
    if (lostWhileArming_ || (overflowedWhileArming_ && !StillWatched())) {
        Arm();
    }
    if (changedWhileArming_) {
        Schedule();
    }
}

int FolderWatcher::Arm() {
    Unwatch();
    if (!Open()) {
        return errno;
    }
    watch_ = AddWatch();
    if (watch_.watch >= 0) {
        rearm_.stop();
    } else if (!rearm_.isActive()) {
        rearm_.start();
    }
    return watch_.error;
}

bool FolderWatcher::StillWatched() const {
    struct stat st;
    return watch_.watch >= 0 && stat(folder_.c_str(), &st) == 0 && st.st_dev == watch_.device &&
           st.st_ino == watch_.inode;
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
    bool overflowed = false;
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
                changed = true;
                overflowed = true;
            } else if ((event->wd == watch_.watch && watch_.watch >= 0) ||
                       (arming_ && event->wd >= 0)) {
                // While a watch is on its way, every watch's event is the new one's: the
                // watches before it are gone and their events were dropped.
                changed = true;
                lost = lost || (event->mask & kWatchLost) != 0;
            }
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    if (folder_.empty()) {
        return;
    }
    if (arming_) {
        changedWhileArming_ = changedWhileArming_ || changed;
        lostWhileArming_ = lostWhileArming_ || lost;
        overflowedWhileArming_ = overflowedWhileArming_ || overflowed;
        return;
    }
    // Watching anew costs a walk over the folder's entries; after an overflow only a folder
    // that the path no longer names needs it.
    if (lost || (overflowed && !StillWatched())) {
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
