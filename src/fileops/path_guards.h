// The checks that keep a file operation from turning on its own source or on a whole drive.
#pragma once

#include <string>

namespace vireo {

// The path with one trailing separator; "/" stays "/".
std::string WithTrailingSeparator(const std::string& path);
// The path without trailing separators; "/" stays "/".
std::string WithoutTrailingSeparator(const std::string& path);
// The last component of a path, trailing separators ignored; "" for a root.
std::string LastComponent(const std::string& path);

// True when `target`, which need not exist yet, is the existing folder `source` itself or lies
// inside its tree once links, "." and ".." are resolved: copying or moving there would feed
// the folder into itself.
bool IsSameOrInside(const std::string& source, const std::string& target);
// True when both paths reach the same existing item once links are resolved.
bool IsSameItem(const std::string& first, const std::string& second);
// True for a root or a mount point of the drive list, also when reached through a link: its
// content is a whole drive, which no operation may move or remove.
bool IsDriveRoot(const std::string& path);

}  // namespace vireo
