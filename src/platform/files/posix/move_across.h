// A move to another volume, where no rename can do it: copy, check, put in place, make
// durable, and only then remove the source.
#pragma once

#include <sys/stat.h>

#include <string>

#include "platform/files/posix/file_copier.h"

namespace platform::posix {

// A copy of a file or link put in place at its target while its source is still there.
struct PlacedCopy {
    Fingerprint source;  // the state of the source that the copy holds
    // The copy itself as put in place: its size and times too, since a file that another
    // program puts at the target after removing the copy may get the copy's inode number.
    Fingerprint copy;
    bool replaced = false;  // it was allowed to replace a file at the target
};

// Copies the file or link `sourceName` of `sourceDir` (described by `sourceSt`) to `targetName`
// of `targetDir`, checked against changes meanwhile, and puts it in place: over an existing
// file only with `replace`. With `durable` its data is on the disk first. On failure nothing
// of the copy is left. Returns 0 or an errno value.
int PlaceCopy(int sourceDir, const char* sourceName, const struct stat& sourceSt, int targetDir,
              const char* targetName, bool replace, bool durable, PlacedCopy& placed);

// Ends the move of a placed copy once the copy is durable (`durableError` 0): its source is
// removed if it is still what was copied and the copy still stands at its place. Otherwise,
// or when the copy could not be made durable, the source stays and the copy goes again unless
// it replaced a file. Returns 0 or an errno value.
int FinishMove(int sourceDir, const char* sourceName, int targetDir, const char* targetName,
               const PlacedCopy& placed, int durableError);

// The rename a move tries first, never over an existing target unless `replace`: 0, EXDEV when
// only a copy can take the item to the other volume, or another errno value.
int RenameForMove(const std::string& from, const struct stat& st, const std::string& to,
                  bool replace);
// Why the file described by `source` may not replace what stands at `to`; 0 when it may or
// when nothing is there. Folders are never replaced.
int ReplaceRefusal(const struct stat& source, const std::string& to);

// `source` is described by `sourceSt`. Only a file may replace an existing target, and only
// with `replace`. A failed copy leaves the source whole and no partial copy behind; what
// changes in the source while it is copied stays there (and the move then reports EBUSY).
// Returns 0 or an errno value.
int MoveAcrossVolumes(const std::string& source, const struct stat& sourceSt,
                      const std::string& target, bool replace);

}  // namespace platform::posix
