// Paths as the backup tools take them apart: a path's names below a folder, joined again with
// the system's separator.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace backup {

#ifdef _WIN32
inline constexpr char kSeparator = '\\';
#else
inline constexpr char kSeparator = '/';
#endif

// The names of a relative path, empty ones left out; Windows takes "/" as a separator too.
std::vector<std::string_view> NamesOf(std::string_view relative);

// `child` (a name or a relative path) below `folder`, with one separator between them.
std::string JoinPath(std::string_view folder, std::string_view child);

// The path of `path` below `folder` (its names joined by the system's separator; "" for the
// folder itself), or nothing when `path` does not lie in `folder`. Names compare as the system
// compares them (without case on Windows), and a trailing separator on either counts for
// nothing.
std::optional<std::string> RelativeBelow(std::string_view folder, std::string_view path);

}  // namespace backup
