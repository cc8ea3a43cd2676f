// A move to another volume, where no rename can do it: copy, check, put in place, and only
// then remove the source.
#pragma once

#include <sys/stat.h>

#include <string>

namespace platform::posix {

// `source` is described by `sourceSt`. Only a file may replace an existing target, and only
// with `replace`. Whatever fails leaves the source whole and no partial copy behind.
bool MoveAcrossVolumes(const std::string& source, const struct stat& sourceSt,
                       const std::string& target, bool replace);

}  // namespace platform::posix
