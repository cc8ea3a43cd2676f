// The display order of the Windows list's rows: ".." first, then folders (and drives), then
// files, whichever the direction, names compared without regard to case in the system's French
// collation; equal keys fall back to the name's bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/filelist/core/row.h"
#include "platform/filelist/core/row_order.h"

namespace platform::filelist::win32 {

// The rows' indices in display order. Reads `rows` only, so the rows may be shown meanwhile.
std::vector<std::uint32_t> SortedIndices(const std::vector<Row>& rows, SortOrder order);

}  // namespace platform::filelist::win32
