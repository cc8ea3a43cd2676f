// One reading of a folder (or of the drive list) for a list to show, on a thread of its own
// that nobody has to wait for: the list waits only while the file system answers, and leaves a
// reading of a volume that stopped answering behind, to take its rows if they ever come.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/filelist/folder_reader.h"
#include "platform/filelist/folder_watcher.h"
#include "platform/filelist/read_progress.h"

namespace platform::filelist {

struct FolderRead : ReadEnd {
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
};

// Starts the reading. `whenDone` runs on its thread once it finished, and may only post.
void StartFolderRead(const std::shared_ptr<FolderRead>& read, std::function<void()> whenDone);

// WaitWhileAnswered for this reading.
bool WaitWhileAnswered(FolderRead& read);

// How many readings are still under way, those left behind included.
int ReadsUnderWay();

}  // namespace platform::filelist
