// The hidden entries that copies and moves write beside their final place, and how the
// leftovers of a run that was killed are told from those of a run still going.
//
// Names are TemporaryName()s: ".kv-copy-" (a file being written where the file system has no
// unnamed files, or a finished copy about to replace its target), ".kv-link-" (a link about to
// replace another) and ".kv-move-" (a moved folder being built), each with 16 hex digits.
// While one is in use its writer holds a lock on it. A leftover is one that nobody holds and
// that was last changed before this process started, so it cannot be this run's own.
// Tree copies never take them for content; a tree copy or move removes the leftovers it meets
// in the folders it writes into, and a move those in the folders it empties.
#pragma once

#include <string>

namespace platform::posix {

bool IsOurTemporary(const char* name);

// Marks the open temporary `fd` as in use for as long as it stays open. False when someone
// else holds it already, so the caller should pick another name.
bool HoldAsInUse(int fd);

// Removes `name` of the folder `dir` when it is a leftover (a folder with its content, which
// never crosses into another volume). True when it was removed.
bool RemoveIfLeftover(int dir, const char* name);

// Removes every leftover of the folder `dir`.
void RemoveLeftovers(int dir);

// A hidden folder made and held for building a tree beside `dir`'s entries. Returns 0 or an
// errno value; `name` gets the folder's name and `fd` its descriptor.
int MakeTemporaryFolder(int dir, std::string& name, int& fd);

}  // namespace platform::posix
