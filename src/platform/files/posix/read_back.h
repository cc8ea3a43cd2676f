// Reading a file back as the device holds it, past the system's cache, for the verified copies.
#pragma once

#include <string>

#include "platform/content_hash.h"

namespace platform::posix {

// The hash of the bytes of the file that `path` reaches (a /proc link to an open copy works),
// read with O_DIRECT; where the file system refuses O_DIRECT (tmpfs, some FUSE volumes), read
// after its cached pages were dropped (fdatasync, then POSIX_FADV_DONTNEED), so that the read
// has to fetch them from the device again. Returns 0 or an errno value.
int HashAsOnDevice(const std::string& path, ContentHash& hash);

}  // namespace platform::posix
