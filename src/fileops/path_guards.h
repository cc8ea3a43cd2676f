// The checks that keep a file operation from turning on its own source or on a whole drive.
#pragma once

#include <string>
#include <vector>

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
// True for a root or a mount point among `driveRoots` (the drive list, read once per operation),
// also when reached through a link: its content is a whole drive, which no operation may move
// or remove.
bool IsDriveRoot(const std::string& path, const std::vector<std::string>& driveRoots);
// The same by the path's text alone, links not followed: enough for an item whose removal
// takes away only its own name (a file row, which a delete or the trash never follows into a
// folder), and free of the file-system queries that would double the cost of a removal.
bool IsDriveRootByName(const std::string& path, const std::vector<std::string>& driveRoots);

}  // namespace vireo
