// Whether an item sent to the freedesktop.org trash really arrived there.
#pragma once

#include <sys/stat.h>

#include <string>

namespace platform::posix {

// True when one of the trash folders that can hold `path` keeps, under files/, the very item
// described by `item` (a trashed item keeps its identity, the trash being on its volume) and,
// under info/, its .trashinfo record.
bool IsInTrash(const std::string& path, const struct stat& item);

}  // namespace platform::posix
