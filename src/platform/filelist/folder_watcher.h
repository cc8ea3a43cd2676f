// Watches one folder (not its subfolders) and says, at a bounded rate, that it changed. The
// watch follows the folder's path: when the folder is deleted, moved away or replaced, when a
// volume is mounted or unmounted over it, or the system's queue of changes overflowed, the path
// is watched anew (again and again while nothing can be watched there) and a change is
// reported, so the list is read afresh. The path is only ever touched on a worker: on a volume
// that stopped answering, the user-interface thread would wait with it.
#pragma once

#include <sys/types.h>

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <string>

#include "platform/filelist/core/relist_pacer.h"

class QSocketNotifier;

namespace platform::filelist {

// What a watch is added for: the path, and a handle of the watcher's own on the system's
// changes, so that it stays valid however long the adding takes and whatever became of the
// watcher meanwhile.
class WatchRequest {
public:
    WatchRequest() = default;
    WatchRequest(std::string folder, int changes, unsigned generation);
    ~WatchRequest();
    WatchRequest(WatchRequest&& other) noexcept;
    WatchRequest& operator=(WatchRequest&& other) noexcept;
    WatchRequest(const WatchRequest&) = delete;
    WatchRequest& operator=(const WatchRequest&) = delete;

    const std::string& Folder() const { return folder_; }
    int Changes() const { return changes_; }
    unsigned Generation() const { return generation_; }

private:
    std::string folder_;
    int changes_ = -1;
    unsigned generation_ = 0;
};

// A watch added for a path, and which folder the path named then.
struct WatchAttempt {
    int watch = -1;
    int error = 0;  // why there is no watch
    dev_t device = 0;
    ino_t inode = 0;
    unsigned generation = 0;
    // A check found the path still naming the folder watched: nothing was added.
    bool unchanged = false;
};

class FolderWatcher : public QObject {
    Q_OBJECT

public:
    explicit FolderWatcher(QObject* parent = nullptr);
    ~FolderWatcher() override;

    // Watches `folder` instead of the folder watched so far ("" watches nothing), in three
    // steps, the middle one on any thread: adding a watch walks the folder's path, which on a
    // volume that stopped answering never returns, and costs the kernel a walk over every
    // entry of the folder it holds. Changes seen in between are kept for the new watch.
    WatchRequest BeginWatch(const std::string& folder);
    static WatchAttempt AddWatch(const WatchRequest& request);
    // Takes the attempt up, if it is the one of the folder watched now.
    void EndWatch(const WatchAttempt& attempt);
    // Whether changes of the folder are being seen now.
    bool Armed() const { return watch_.watch >= 0; }

    // Quiet time after the last change before Changed is emitted, and the longest a burst of
    // changes can hold it back: the same on both systems. How often the list then re-reads the
    // folder is the list's core's rule (RelistPacer).
    static constexpr int kSettleMs = kChangeSettleMs;
    static constexpr int kMaxDelayMs = kChangeReportMaxMs;
    // How often a path that cannot be watched is tried again. While the folder is there but
    // cannot be watched (the system's watches are used up), each try also reports a change,
    // so the list is read at that rate instead.
    static constexpr int kRearmMs = 500;

signals:
    // Once per burst of changes (and once a second during a long one).
    void Changed();

private:
    // Why the path is watched anew, in the order in which one reason covers the next.
    enum class Rearm { None, Check, Retry, Lost };

    bool Open();
    void Unwatch();
    // Watches the path anew on a worker, or once the attempt under way is taken up.
    void RearmAside(Rearm reason);
    void TryRearm();
    void DrainEvents();
    void Discard();
    void Schedule();
    void Fire();

    std::string folder_;
    int inotify_ = -1;
    WatchAttempt watch_;
    // Counts the folders watched, so that an attempt for an earlier one is known as such.
    unsigned generation_ = 0;
    // An attempt for the folder watched now is under way: what was seen of the watch meanwhile.
    bool arming_ = false;
    Rearm armingFor_ = Rearm::None;
    Rearm rearmWanted_ = Rearm::None;
    bool changedWhileArming_ = false;
    bool lostWhileArming_ = false;
    bool overflowedWhileArming_ = false;
    QSocketNotifier* notifier_ = nullptr;
    QTimer settle_;
    QTimer rearm_;
    QElapsedTimer burst_;  // running while a change waits to be reported
};

}  // namespace platform::filelist
