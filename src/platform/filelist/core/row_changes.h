// How a folder read again differs from the rows shown, worked out away from the
// user-interface thread so that showing the new rows costs that thread no search.
#pragma once

#include <vector>

#include "platform/filelist/core/row.h"

namespace platform::filelist {

struct RowChanges {
    bool same = true;  // nothing to show anew
    // For each row shown, its index among the new rows by name; -1 for a row that is gone.
    std::vector<int> rowNow;
};

// `shown` and `fresh` are in the same order.
RowChanges CompareRows(const std::vector<Row>& shown, const std::vector<Row>& fresh);

}  // namespace platform::filelist
