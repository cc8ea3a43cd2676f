// One re-list of a shown folder under way on a thread of its own.
#pragma once

#include <QtGlobal>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/filelist/folder_read.h"
#include "platform/filelist/row_changes.h"

namespace platform::filelist {

// The reading compares the new rows with the rows shown, which do not change until it reports
// or is left: a list that leaves it waits for a comparison under way (it only reads memory),
// never for the reading itself, which may wait forever on a volume that stopped answering.
struct RelistJob {
    std::shared_ptr<FolderRead> read;
    std::mutex mutex;
    std::condition_variable compared;
    // Guarded by `mutex`.
    bool left = false;
    bool comparing = false;
    RowChanges changes;
    qint64 costMs = 0;
};

}  // namespace platform::filelist
