// Moving a file's bytes from one open descriptor to another by the fastest way the kernel
// offers for that pair of file systems, holes kept as holes.
#pragma once

#include <sys/stat.h>

namespace platform::posix {

// Copies the content of `in` (described by `source`) into the empty file `out`. Returns 0 or
// an errno value; on failure `out` holds an unknown part of the data.
int CopyFileData(int in, const struct stat& source, int out);

}  // namespace platform::posix
