// The names a file takes beside another of the same name: " (2)", " (3)"... before its
// extension, as a desktop's file manager numbers them.
#pragma once

#include <string>

namespace platform {

// How many numbered names are tried before giving up on a folder that holds them all.
inline constexpr int kMaxNumberedNames = 1000;

// `name` itself for `number` 1, otherwise `name` with " (number)" before its extension (the
// part from its last dot on, unless that dot begins the name; a folder has none).
std::string NumberedName(const std::string& name, bool folder, int number);

}  // namespace platform
