// The one file copy behind CopyOneFile, the tree copy and the move to another volume.
#pragma once

namespace platform::posix {

enum CopyOption : unsigned {
    kCopyFollowSourceLink = 1u << 0,  // copy what a linked source points to
    kCopyReplaceReadOnly = 1u << 1,   // the read-only attribute of the target is cleared
    kCopyNeverReplace = 1u << 2,      // an existing target makes the copy fail
    kCopyVerify = 1u << 3,            // check the written size before the copy takes its place
};

// Copies the regular file `sourceName` of `sourceDir` to `targetName` of `targetDir`, keeping
// permissions and times. An existing target is replaced only by a complete copy, written
// aside and renamed over it; a failed copy leaves no file behind. Returns 0 or an errno value.
int CopyFileAt(int sourceDir, const char* sourceName, int targetDir, const char* targetName,
               unsigned options);

// Recreates the symbolic link `sourceName` as `targetName` under the same rules.
int CopyLinkAt(int sourceDir, const char* sourceName, int targetDir, const char* targetName,
               unsigned options);

}  // namespace platform::posix
