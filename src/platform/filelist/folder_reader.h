// Reads one folder into rows in display order: one readdir, then the status of every entry and
// the sort on several threads for a large folder.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/filelist/row.h"
#include "platform/filelist/row_order.h"
#include "platform/files/name_pattern.h"

namespace platform::filelist {

// How far a reading got, so that whoever waits for it can tell a slow folder from a volume that
// stopped answering: `steps` grows while the file system answers, and `fileSystemDone` is
// raised once nothing more is asked of it (only the sort and the merge remain).
struct ReadProgress {
    std::atomic<std::uint64_t> steps{0};
    std::atomic<bool> fileSystemDone{false};
};

// The ".." row followed by the folder's subfolders and the files that match `pattern`, each
// named by its bytes, sorted in `order`. A folder that cannot be read gives the ".." row alone.
// Nothing when `stop` was raised before the end. `progress`, when given, is told every few
// entries read or looked at.
std::optional<std::vector<Row>> ReadFolderRows(const std::string& folder,
                                               const NamePattern& pattern, SortOrder order,
                                               const std::atomic<bool>& stop,
                                               ReadProgress* progress = nullptr);

// The row that heads every folder listing, and stands alone for a folder that cannot be read.
Row ParentRow();

// One row per drive root, no ".." row, sorted in `order`.
std::vector<Row> DriveRows(SortOrder order);

}  // namespace platform::filelist
