// Watches one folder (not its subfolders) with ReadDirectoryChangesW on a thread of its own,
// and says, at a bounded rate, that it changed: once per burst of changes, after a quiet
// moment, and at least once a second during a long burst, as the Linux watcher does.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace platform::filelist::win32 {

class FolderWatcher {
public:
    // Called on the watcher's own thread: it may only hand the news on (post a message to the
    // list's window), never touch the list itself.
    using Notify = std::function<void()>;

    explicit FolderWatcher(Notify notify);
    ~FolderWatcher();
    FolderWatcher(const FolderWatcher&) = delete;
    FolderWatcher& operator=(const FolderWatcher&) = delete;

    // Watches `folder` instead of the folder watched so far; "" watches nothing. Returns once
    // the old folder is no longer watched, so no report about it starts afterwards.
    void Watch(const std::string& folder);

    // Quiet time after the last change before the report, and the longest a burst of changes
    // can hold it back.
    static constexpr int kSettleMs = 200;
    static constexpr int kMaxDelayMs = 1000;
    // How long re-reading the folder took last time: a folder that is slow to read is reported
    // less often during a long burst (every two re-reading times at most), so the list keeps
    // answering the user most of the time.
    void SetRelistCost(std::int64_t milliseconds);

private:
    void Run();

    const Notify notify_;
    void* wake_;  // event: a new folder or the end was asked for

    // Shared with the watcher thread, protected by mutex_.
    std::mutex mutex_;
    std::condition_variable switched_;
    std::string requested_;
    std::uint64_t requestNumber_ = 0;
    std::uint64_t servedNumber_ = 0;
    bool stopping_ = false;
    std::int64_t relistCostMs_ = 0;

    std::thread thread_;  // last: starts once everything above is in place
};

}  // namespace platform::filelist::win32
