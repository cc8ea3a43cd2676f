// A move to another volume, where no rename can do it: copy, check, put in place, make
// durable, and only then remove the source.
#pragma once

#include <sys/stat.h>

#include <string>

namespace platform::posix {

// `source` is described by `sourceSt`. Only a file may replace an existing target, and only
// with `replace`. A failed copy leaves the source whole and no partial copy behind; what
// changes in the source while it is copied stays there (and the move then reports EBUSY).
// Returns 0 or an errno value.
int MoveAcrossVolumes(const std::string& source, const struct stat& sourceSt,
                      const std::string& target, bool replace);

}  // namespace platform::posix
