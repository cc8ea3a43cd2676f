// Reads one folder into rows in a single pass: one readdir and one stat per entry.
#pragma once

#include <vector>

#include "platform/filelist/row.h"
#include "platform/files/name_pattern.h"

namespace platform::filelist {

// The ".." row followed by the folder's subfolders and the files that match `pattern`, in the
// order the system lists them, each named by its bytes. A folder that cannot be read gives the
// ".." row alone.
std::vector<Row> ReadFolderRows(const std::string& folder, const NamePattern& pattern);

// One row per drive root, no ".." row.
std::vector<Row> DriveRows();

}  // namespace platform::filelist
