// The rows of the Windows list, read and put in display order away from the user-interface
// thread: a folder's (with its pattern) or the drives'.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/filelist/core/row.h"
#include "platform/filelist/core/row_order.h"
#include "platform/filelist/read_progress.h"
#include "platform/files/win32/com_apartment_win32.h"

namespace platform::filelist::win32 {

// The ".." row followed by the folder's subfolders and the files that match `pattern`, in
// `order`; a folder that cannot be read (gone, a drive without a medium) gives the ".." row
// alone, without any question from the system. `folder` "" gives the drives, one row each,
// named like "C:\", without a ".." row. The calling thread must have entered COM.
// `progress`, when given, is told of each entry or drive the system answered about, and when
// nothing more is asked of it.
std::vector<Row> ReadListRows(const std::string& folder, const std::string& pattern,
                              SortOrder order, ReadProgress* progress = nullptr);

// One row per root, in the order given, each of the kind `kindOf` tells, asked for all the
// roots at once on threads of their own: a drive that has not answered within kAnswerAtOnce
// (a volume that stopped answering) takes ShellTypes::ForUnansweredDrive. `progress` is told
// of each answer.
std::vector<Row> DriveRowsOf(const std::vector<std::string>& roots,
                             std::function<std::uint32_t(const std::string&)> kindOf,
                             ReadProgress* progress = nullptr);

// What a folder's list shows while it cannot be read: the ".." row alone ("" for the drives:
// nothing).
std::vector<Row> UnreadRows(const std::string& folder);

// A worker that lists folders enters COM first: the shell's look-ups need it.
using platform::win32::ComApartment;

}  // namespace platform::filelist::win32
