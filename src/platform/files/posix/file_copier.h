// The one file copy behind CopyOneFile, the tree copy and the moves to another volume.
#pragma once

#include <sys/stat.h>

namespace platform::posix {

enum CopyOption : unsigned {
    kCopyFollowSourceLink = 1u << 0,  // copy what a linked source points to
    kCopyReplaceReadOnly = 1u << 1,   // the read-only attribute of the target is cleared
    kCopyNeverReplace = 1u << 2,      // an existing target makes the copy fail
    kCopyVerify = 1u << 3,            // fail when the source changed while it was copied
    kCopyDurable = 1u << 4,           // the data is on the disk before the copy takes its place
    kCopyIntoNewFolder = 1u << 5,     // the target folder was made by this copy: nothing to replace
};

class PlacedNames;

// Sets the copy's permissions to the source's. A file system that has none (FAT, exFAT) refuses
// to set them (fusefat) or refuses the modes it cannot show (the kernel's vfat): the copy is
// then complete without them.
bool PermissionsKept(int out, const struct stat& source);

// What identifies the state of a file that was copied: when all of it is unchanged, the copy
// still holds the file's content. The change time also catches a rewrite that put the old
// modification time back; it is left out for a file with several names, whose change time
// moves each time one of its names is deleted.
struct Fingerprint {
    bool valid = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    nlink_t names = 0;
    struct timespec modified {};
    struct timespec changed {};

    static Fingerprint Of(const struct stat& st);
    bool Matches(const struct stat& st) const;
};

// Copies the regular file `sourceName` of `sourceDir` to `targetName` of `targetDir`, keeping
// permissions and times. The copy is written aside (unnamed where the file system allows it)
// and takes its name only once complete, so the target name never shows a partial file and an
// existing target is replaced only by a complete copy. With `copied`, tells the state of the
// source that the copy holds (left invalid when the source changed meanwhile). With `names`,
// the copy is one of a tree copy's into that folder, and never takes the place of another
// (placed_names.h). Returns 0 or an errno value.
int CopyFileAt(int sourceDir, const char* sourceName, int targetDir, const char* targetName,
               unsigned options, Fingerprint* copied = nullptr, PlacedNames* names = nullptr);

// Recreates the symbolic link `sourceName` as `targetName` under the same rules.
int CopyLinkAt(int sourceDir, const char* sourceName, int targetDir, const char* targetName,
               unsigned options, Fingerprint* copied = nullptr, PlacedNames* names = nullptr);

}  // namespace platform::posix
