// Watches one folder (not its subfolders) and says, at a bounded rate, that it changed.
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

    // Quiet time after the last change before Changed is emitted, and the longest a burst of
    // changes can hold it back.
    static constexpr int kSettleMs = 200;
    static constexpr int kMaxDelayMs = 1000;
    // How long re-reading the folder took last time: a folder that is slow to read is re-read
    // less often during a long burst, so the list keeps answering the user most of the time.
    void SetRelistCost(qint64 milliseconds) { relistCostMs_ = milliseconds; }

signals:
    // Once per burst of changes (and once a second during a long one).
    void Changed();

private:
    void DrainEvents();
    void Fire();

    int inotify_ = -1;
    int watch_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    QTimer settle_;
    QElapsedTimer burst_;  // running while a change waits to be reported
    qint64 relistCostMs_ = 0;
};

}  // namespace platform::filelist
