// Watches one folder (not its subfolders) and says, at a bounded rate, that it changed. The
// watch follows the folder's path: when the folder is deleted, moved away or replaced, or the
// system's queue of changes overflowed, the path is watched anew (again and again while
// nothing can be watched there) and a change is reported, so the list is read afresh.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <string>

class QSocketNotifier;

namespace platform::filelist {

class FolderWatcher : public QObject {
    Q_OBJECT

public:
    explicit FolderWatcher(QObject* parent = nullptr);
    ~FolderWatcher() override;

    // Watches `folder` instead of the folder watched so far; "" watches nothing.
    void Watch(const std::string& folder);
    // Whether changes of the folder are being seen now.
    bool Armed() const { return watch_ >= 0; }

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
    // Watches the path anew; the error that kept it from being watched, or 0.
    int Arm();
    void TryRearm();
    void DrainEvents();
    void Discard();
    void Schedule();
    void Fire();

    std::string folder_;
    int inotify_ = -1;
    int watch_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    QTimer settle_;
    QTimer rearm_;
    QElapsedTimer burst_;  // running while a change waits to be reported
};

}  // namespace platform::filelist
