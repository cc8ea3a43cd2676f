// A test seam for faults that cannot be made real on a test machine (root reads everything,
// nothing locks a file, one file system only). Disarmed, each check costs one atomic load.
#pragma once

#include <sys/stat.h>

#include <string>

namespace platform::fault_injection {

enum class Fault {
    Open,                  // opening the file for reading fails: a locked or unreadable source
    Read,                  // reading fails once some data has been copied: a failing disk
    Remove,                // deleting the file fails: a file in use
    CrossDevice,           // renaming the item reports another volume, so the move must copy
    NoReplaceFlagRefused,  // the file system refuses renames that must not replace (NFS, CIFS)
    NoUnnamedFiles,        // copying the file, the target's file system has no O_TMPFILE (FAT)
    Signal,                // the process gets the signal `error` while it copies the file, once
                           // some of its data is written: SIGKILL is a killed run, SIGSTOP lets
                           // another program act at that very moment
};

// The next `count` operations of that kind on the item at `path` fail with `error`. The item
// is recognised by identity, not by name, so every path that reaches it counts.
void FailNext(Fault fault, const std::string& path, int count, int error);
void ClearFaults();

// For the services: the error planned for this operation on this item, or 0.
int PlannedError(Fault fault, const struct stat& item);
int PlannedError(Fault fault, int dir, const char* name);

}  // namespace platform::fault_injection
