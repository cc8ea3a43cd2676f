// The rows of the Windows list, read and put in display order away from the user-interface
// thread: a folder's (with its pattern) or the drives'.
#pragma once

#include <string>
#include <vector>

#include "platform/filelist/core/row.h"
#include "platform/filelist/core/row_order.h"
#include "platform/files/win32/com_apartment_win32.h"

namespace platform::filelist::win32 {

// The ".." row followed by the folder's subfolders and the files that match `pattern`, in
// `order`; a folder that cannot be read (gone, a drive without a medium) gives the ".." row
// alone, without any question from the system. `folder` "" gives the drives, one row each,
// named like "C:\", without a ".." row. The calling thread must have entered COM.
std::vector<Row> ReadListRows(const std::string& folder, const std::string& pattern,
                              SortOrder order);

// A worker that lists folders enters COM first: the shell's look-ups need it.
using platform::win32::ComApartment;

}  // namespace platform::filelist::win32
