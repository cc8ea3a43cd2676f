#include "platform/filelist/folder_watcher.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>
#include <utility>

#include "platform/filelist/mount_table_watch.h"
#include "platform/filelist/post_back.h"
#include "platform/toolkit.h"

namespace platform::filelist {
namespace {

// Entries created, deleted or renamed, and any change of their size, attributes or times;
// the folder itself going away is a change too.
constexpr std::uint32_t kWatchedEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                         IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_DELETE_SELF |
                                         IN_MOVE_SELF | IN_ONLYDIR;
// After these the watch no longer sees the folder that the path names.
constexpr std::uint32_t kWatchLost = IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT;

// Whether the path still names the folder of `known`.
bool StillNames(const std::string& folder, const WatchAttempt& known) {
    struct stat st;
    return stat(folder.c_str(), &st) == 0 && st.st_dev == known.device && st.st_ino == known.inode;
}

}  // namespace

WatchRequest::WatchRequest(std::string folder, int changes, unsigned generation)
    : folder_(std::move(folder)),
      changes_(changes >= 0 ? fcntl(changes, F_DUPFD_CLOEXEC, 0) : -1),
      generation_(generation) {}

WatchRequest::~WatchRequest() {
    if (changes_ >= 0) {
        close(changes_);
    }
}

WatchRequest::WatchRequest(WatchRequest&& other) noexcept
    : folder_(std::move(other.folder_)),
      changes_(std::exchange(other.changes_, -1)),
      generation_(other.generation_) {}

WatchRequest& WatchRequest::operator=(WatchRequest&& other) noexcept {
    if (this != &other) {
        if (changes_ >= 0) {
            close(changes_);
        }
        folder_ = std::move(other.folder_);
        changes_ = std::exchange(other.changes_, -1);
        generation_ = other.generation_;
    }
    return *this;
}

FolderWatcher::FolderWatcher(QObject* parent) : QObject(parent) {
    settle_.setSingleShot(true);
    connect(&settle_, &QTimer::timeout, this, &FolderWatcher::Fire);
    rearm_.setInterval(kRearmMs);
    connect(&rearm_, &QTimer::timeout, this, &FolderWatcher::TryRearm);
    // A volume mounted or unmounted over the folder changes what its path names, and the
    // folder watched sees nothing of it.
    connect(&MountTableWatch::Shared(), &MountTableWatch::Changed, this,
            [this] { RearmAside(Rearm::Check); });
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
    // The watch is dropped through the handle alone: the path is not walked.
    if (watch_.watch >= 0) {
        inotify_rm_watch(inotify_, watch_.watch);
    }
    watch_ = WatchAttempt{};
}

WatchRequest FolderWatcher::BeginWatch(const std::string& folder) {
    folder_ = folder;
    settle_.stop();
    rearm_.stop();
    burst_.invalidate();
    Unwatch();
    // Changes of the folder watched before would be taken for changes of the new one.
    Discard();
    Open();
    ++generation_;
    arming_ = !folder_.empty();
    armingFor_ = rearmWanted_ = Rearm::None;
    changedWhileArming_ = lostWhileArming_ = overflowedWhileArming_ = false;
    return WatchRequest(folder_, inotify_, generation_);
}

WatchAttempt FolderWatcher::AddWatch(const WatchRequest& request) {
    WatchAttempt attempt;
    attempt.generation = request.Generation();
    const std::string& folder = request.Folder();
    // A zero byte would cut the path short and watch another folder.
    if (folder.empty() || folder.find('\0') != std::string::npos) {
        attempt.error = ENOENT;
    } else if (request.Changes() < 0) {
        attempt.error = EMFILE;
    } else {
        attempt.watch = inotify_add_watch(request.Changes(), folder.c_str(), kWatchedEvents);
        attempt.error = attempt.watch >= 0 ? 0 : errno;
        struct stat st;
        if (attempt.watch >= 0 && stat(folder.c_str(), &st) == 0) {
            attempt.device = st.st_dev;
            attempt.inode = st.st_ino;
        }
    }
    return attempt;
}

void FolderWatcher::EndWatch(const WatchAttempt& attempt) {
    if (attempt.generation != generation_) {
        // Added for a folder left since. Kept while an attempt is under way, which may have
        // been given the same watch for the same folder again.
        if (attempt.watch >= 0 && attempt.watch != watch_.watch && !arming_ && inotify_ >= 0) {
            inotify_rm_watch(inotify_, attempt.watch);
        }
        return;
    }
    if (!arming_) {
        return;
    }
    arming_ = false;
    const Rearm reason = std::exchange(armingFor_, Rearm::None);
    if (!attempt.unchanged) {
        if (watch_.watch >= 0 && watch_.watch != attempt.watch) {
            inotify_rm_watch(inotify_, watch_.watch);
        }
        watch_ = attempt;
    }
    if (watch_.watch < 0) {
        if (!rearm_.isActive()) {
            rearm_.start();
        }
    } else {
        rearm_.stop();
    }
    // Another folder, or none, behind the path: what it holds is only known by reading it.
    const bool moved = reason == Rearm::Check && !attempt.unchanged;
    // Whatever happened while nothing was watched is only known by reading the folder again;
    // a folder that is still missing has nothing new to show.
    const bool watchable = watch_.watch >= 0 || (watch_.error != ENOENT && watch_.error != ENOTDIR);
    if (moved || (reason == Rearm::Retry && watchable) || changedWhileArming_) {
        Schedule();
    }
    Rearm next = std::exchange(rearmWanted_, Rearm::None);
    if (lostWhileArming_) {
        next = Rearm::Lost;
    } else if (overflowedWhileArming_) {
        next = std::max(next, Rearm::Check);
    }
    changedWhileArming_ = lostWhileArming_ = overflowedWhileArming_ = false;
    if (next != Rearm::None) {
        RearmAside(next);
    }
}

void FolderWatcher::RearmAside(Rearm reason) {
    if (folder_.empty()) {
        return;
    }
    if (arming_) {
        rearmWanted_ = std::max(rearmWanted_, reason);
        return;
    }
    if (!Open()) {
        return;
    }
    arming_ = true;
    armingFor_ = reason;
    auto request = std::make_shared<WatchRequest>(folder_, inotify_, generation_);
    // Only a path that still names the folder watched keeps its watch as it is.
    const bool check = reason == Rearm::Check && watch_.watch >= 0;
    RunDetached([request, check, known = watch_, watcher = QPointer<FolderWatcher>(this)] {
        WatchAttempt attempt;
        if (check && StillNames(request->Folder(), known)) {
            attempt = known;
            attempt.unchanged = true;
        } else {
            attempt = AddWatch(*request);
        }
        attempt.generation = request->Generation();
        PostBack(watcher, [attempt](FolderWatcher& shown) { shown.EndWatch(attempt); });
    });
}

void FolderWatcher::TryRearm() {
    RearmAside(Rearm::Retry);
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
    if (lost) {
        RearmAside(Rearm::Lost);
    } else if (overflowed) {
        RearmAside(Rearm::Check);
    }
    if (changed) {
        Schedule();
    }
}

void FolderWatcher::Schedule() {
    if (!burst_.isValid()) {
        burst_.start();
    }
    settle_.start(ReportWaitMs(burst_.elapsed()));
}

void FolderWatcher::Fire() {
    burst_.invalidate();
    emit Changed();
}

}  // namespace platform::filelist
