// Counts what a folder holds on a worker thread, so that a large tree never freezes a window.
#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <thread>

namespace platform::shell {

struct FolderTotals {
    qint64 files = 0;    // symbolic links count as files and add no size
    qint64 folders = 0;  // subfolders at every depth, not the folder itself
    qint64 bytes = 0;
    bool finished = false;
};

class FolderContentCounter {
public:
    // Starts counting at once. `report` is called with the totals so far every little while and
    // once more with `finished` set; it runs on the thread of `receiver`, which must outlive
    // this counter (typically its owner).
    FolderContentCounter(const QString& folder, QObject* receiver,
                         std::function<void(const FolderTotals&)> report);
    // Stops the walk and waits for the worker, which checks for that between entries.
    ~FolderContentCounter();

    FolderContentCounter(const FolderContentCounter&) = delete;
    FolderContentCounter& operator=(const FolderContentCounter&) = delete;

private:
    void Walk();
    void Report(const FolderTotals& totals);

    // Set before the worker starts and only read afterwards.
    const QString folder_;
    QObject* const receiver_;
    const std::function<void(const FolderTotals&)> report_;
    // Written by the owner's thread, read by the worker.
    std::atomic<bool> stopping_{false};
    // Last: it starts running Walk() as soon as it is made.
    std::thread worker_;
};

}  // namespace platform::shell
