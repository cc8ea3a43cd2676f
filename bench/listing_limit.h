// What reading a folder costs the machine at the least: its names by getdents64 on one thread,
// handed out in batches as they come, and the status of each by statx on `threads` threads
// (the reading thread among them), as a list that shows names, kinds, sizes and times needs.
#pragma once

#include <string>

namespace filelist_bench {

// One reading of `folder`; its time in ms, and the entries seen in `entries`.
double ListingLimitMs(const std::string& folder, int threads, long long& entries);

}  // namespace filelist_bench
