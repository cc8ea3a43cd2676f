// Whether a folder holds another volume mounted somewhere inside it, which must never go with
// the folder (into the trash, whose emptying would then erase the volume).
#pragma once

#include <string>

namespace platform::posix {

// True when a volume is mounted at the folder `path` or anywhere below it (links inside are not
// followed), as the system's mount table tells; where the table cannot be read, the folders
// are walked. A folder that cannot be told about counts as holding one.
bool HoldsMountPoint(const std::string& path);

}  // namespace platform::posix
