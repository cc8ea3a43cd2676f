#include "platform/filelist/folder_read.h"

#include <atomic>

#include "platform/toolkit.h"

namespace platform::filelist {
namespace {

std::atomic<int> gUnderWay{0};

// Under this, nobody sees the window wait, and nothing else gets to run in between.
constexpr std::chrono::milliseconds kGlance{10};

}  // namespace

void StartFolderRead(const std::shared_ptr<FolderRead>& read, std::function<void()> whenDone) {
    gUnderWay.fetch_add(1);
    RunDetached([read, whenDone = std::move(whenDone)] {
        WatchAttempt watched = FolderWatcher::AddWatch(read->watch);
        std::vector<Row> rows;
        if (read->folder.empty()) {
            rows = DriveRows(read->order);
            read->progress.fileSystemDone.store(true);
        } else if (auto got = ReadFolderRows(read->folder, read->pattern, read->order, read->stop,
                                             &read->progress)) {
            rows = std::move(*got);
        }
        {
            const std::lock_guard lock(read->mutex);
            read->watched = watched;
            read->rows = std::move(rows);
            read->finished = true;
        }
        read->done.notify_all();
        whenDone();
        // Once what it posted is queued, so that whoever saw none left under way finds it.
        gUnderWay.fetch_sub(1);
    });
}

bool WaitWhileAnswered(FolderRead& read) {
    return WaitWhileAnswered(read.progress, read, kGlance);
}

int ReadsUnderWay() {
    return gUnderWay.load();
}

}  // namespace platform::filelist
