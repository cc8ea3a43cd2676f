// One reading of a folder (or of the drive list) for a list to show, on a thread of its own
// that nobody has to wait for: the list waits only while the file system answers, and leaves a
// reading of a volume that stopped answering behind, to take its rows if they ever come.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/filelist/folder_reader.h"
#include "platform/filelist/folder_watcher.h"

namespace platform::filelist {

struct FolderRead {
    // Fixed before it starts.
    unsigned id = 0;
    std::string folder;  // "" for the drive list
    NamePattern pattern{"*"};
    SortOrder order;
    // The folder is watched before it is read, so that what changes while it is read is read
    // again afterwards.
    WatchRequest watch;

    ReadProgress progress;
    std::atomic<bool> stop{false};

    // Written by the reading before `finished`, read once it is.
    WatchAttempt watched;
    std::vector<Row> rows;
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
};

// Starts the reading. `whenDone` runs on its thread once it finished, and may only post.
void StartFolderRead(const std::shared_ptr<FolderRead>& read, std::function<void()> whenDone);

// Waits for the reading as long as the file system answers it, the windows repainting beyond a
// glance; whether it finished. False when nothing was answered for kQuietMs: the volume
// stopped answering, or answers too slowly to be waited for.
bool WaitWhileAnswered(FolderRead& read);
inline constexpr int kQuietMs = 60;

// How many readings are still under way, those left behind included.
int ReadsUnderWay();

}  // namespace platform::filelist
