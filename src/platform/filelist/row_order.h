// The display order of a list's rows for a sort column and direction.
#pragma once

#include <vector>

#include "platform/filelist/row.h"

namespace platform::filelist {

struct SortOrder {
    int column = 0;  // kColumnName...kColumnModified
    bool descending = false;
};

// ".." first, then folders (and drives), then files, whichever the direction: only the
// comparison inside each group is reversed. Names compare without regard to case, in the
// French collation; equal keys fall back to the name.
void SortRows(std::vector<Row>& rows, SortOrder order);

}  // namespace platform::filelist
