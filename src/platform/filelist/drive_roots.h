// Which mounted file systems the drive list shows.
#pragma once

#include <QByteArray>
#include <QStringList>

namespace platform::filelist {

// The drive rows for a mount table in the /proc/self/mounts format: "/" first, then the other
// mount points of real file systems that are folders, sorted, each ending with "/".
QStringList DriveRootsFromMountTable(const QByteArray& table);

}  // namespace platform::filelist
