// Rows a list no longer shows, freed where the user-interface thread does not wait for it.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/filelist/core/row.h"

namespace platform::filelist {

// Freeing this many rows takes the user-interface thread long enough to be seen.
inline constexpr std::size_t kRowsFreedAside = 20000;

// Many rows are freed on a thread of their own, and their memory is given back to the system
// where the C library keeps it otherwise; fewer go at once.
void DiscardRows(std::vector<Row> rows);

}  // namespace platform::filelist
