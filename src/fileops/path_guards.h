// The checks that keep a file operation from turning on its own source or on a whole drive.
#pragma once

#include <QString>

namespace vireo {

// The path with one trailing separator; "/" stays "/".
QString WithTrailingSeparator(const QString& path);
// The path without trailing separators; "/" stays "/".
QString WithoutTrailingSeparator(const QString& path);
// The last component of a path, trailing separators ignored; "" for a root.
QString LastComponent(const QString& path);

// True when `target`, which need not exist yet, is the existing folder `source` itself or lies
// inside its tree once links, "." and ".." are resolved: copying or moving there would feed
// the folder into itself.
bool IsSameOrInside(const QString& source, const QString& target);
// True when both paths reach the same existing item once links are resolved.
bool IsSameItem(const QString& first, const QString& second);
// True for a root or a mount point of the drive list, also when reached through a link: its
// content is a whole drive, which no operation may move or remove.
bool IsDriveRoot(const QString& path);

}  // namespace vireo
