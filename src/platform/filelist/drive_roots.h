// Which mounted file systems the drive list shows.
#pragma once

#include <QByteArray>
#include <string>
#include <vector>

namespace platform::filelist {

// The drive rows for a mount table in the /proc/self/mounts format: "/" first, then the other
// mount points of real file systems that are folders, sorted, each ending with "/", each the
// mount point's own bytes.
std::vector<std::string> DriveRootsFromMountTable(const QByteArray& table);

}  // namespace platform::filelist
