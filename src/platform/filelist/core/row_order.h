// The display order of a list's rows for a sort column and direction.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/filelist/core/row.h"

namespace platform::filelist {

struct SortOrder {
    int column = 0;  // kColumnName...kColumnModified
    bool descending = false;
};

// ".." first, then folders (and drives), then files, whichever the direction: only the
// comparison inside each group is reversed. Names compare without regard to case, in the
// French collation; equal keys fall back to the name's bytes. A large list is sorted in slices
// on several threads, which are then merged. Reads `rows` only, from any thread.
// Empty when `stop` was raised before the end.
std::vector<std::uint32_t> SortedIndices(const std::vector<Row>& rows, SortOrder order,
                                         const std::atomic<bool>& stop);

// Puts the rows in that order; false (rows untouched) when `stop` was raised.
bool SortRows(std::vector<Row>& rows, SortOrder order, const std::atomic<bool>& stop);

// Rows moved into the order of `indices`, as SortedIndices gives it.
std::vector<Row> Reordered(std::vector<Row>& rows, const std::vector<std::uint32_t>& indices);

}  // namespace platform::filelist
