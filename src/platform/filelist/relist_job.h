// One re-list of a shown folder under way on a thread of its own.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/filelist/core/row_changes.h"
#include "platform/filelist/folder_read.h"

namespace platform::filelist {

// The reading compares the new rows with the rows shown, which do not change until it reports
// or is left: a list that leaves it waits for a comparison under way (it only reads memory),
// never for the reading itself, which may wait forever on a volume that stopped answering.
struct RelistJob {
    std::uint64_t ticket = 0;  // the core's number of this re-list; fixed before it starts
    std::shared_ptr<FolderRead> read;
    std::mutex mutex;
    std::condition_variable compared;
    // Guarded by `mutex`.
    bool left = false;
    bool comparing = false;
    RowChanges changes;
    std::chrono::milliseconds cost{0};
};

}  // namespace platform::filelist
