// Watches one folder (not its subfolders) and says, at a bounded rate, that it changed. The
// watch follows the folder's path: when the folder is deleted, moved away or replaced, or the
// system's queue of changes overflowed, the path is watched anew (again and again while
// nothing can be watched there) and a change is reported, so the list is read afresh.
#pragma once

#include <sys/types.h>

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <string>

class QSocketNotifier;

namespace platform::filelist {

// A watch added for a path, and which folder the path named then.
struct WatchAttempt {
    int watch = -1;
    int error = 0;  // why there is no watch
    dev_t device = 0;
    ino_t inode = 0;
};

class FolderWatcher : public QObject {
    Q_OBJECT

public:
    explicit FolderWatcher(QObject* parent = nullptr);
    ~FolderWatcher() override;

    // Watches `folder` instead of the folder watched so far ("" watches nothing), in three
    // steps, the middle one on any thread: adding a watch costs the kernel a walk over every
    // entry of the folder it holds, which for a large folder is a stall the user would see.
    // Changes seen in between are kept for the new watch.
    void BeginWatch(const std::string& folder);
    WatchAttempt AddWatch() const;
    void EndWatch(const WatchAttempt& attempt);
    // Whether changes of the folder are being seen now.
    bool Armed() const { return watch_.watch >= 0; }

    // Quiet time after the last change before Changed is emitted, and the longest a burst of
    // changes can hold it back.
    static constexpr int kSettleMs = 200;
    static constexpr int kMaxDelayMs = 1000;
    // How often a path that cannot be watched is tried again. While the folder is there but
    // cannot be watched (the system's watches are used up), each try also reports a change,
    // so the list is read at that rate instead.
    static constexpr int kRearmMs = 500;

signals:
    // Once per burst of changes (and once a second during a long one).
    void Changed();

private:
    bool Open();
    void Unwatch();
    // Watches the path anew; the error that kept it from being watched, or 0.
    int Arm();
    // Whether the path still names the folder watched.
    bool StillWatched() const;
    void TryRearm();
    void DrainEvents();
    void Discard();
    void Schedule();
    void Fire();

    std::string folder_;
    int inotify_ = -1;
    WatchAttempt watch_;
    // Between BeginWatch and EndWatch: what was seen of the watch on its way.
    bool arming_ = false;
    bool changedWhileArming_ = false;
    bool lostWhileArming_ = false;
    bool overflowedWhileArming_ = false;
    QSocketNotifier* notifier_ = nullptr;
    QTimer settle_;
    QTimer rearm_;
    QElapsedTimer burst_;  // running while a change waits to be reported
};

}  // namespace platform::filelist
