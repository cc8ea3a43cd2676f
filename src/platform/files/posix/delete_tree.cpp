#include <dirent.h>
#include <errno.h>
#include <fcntl.h>

#include <vector>

#include "platform/files.h"
#include "platform/files/posix/fault_injection.h"
#include "platform/files/posix/posix_util.h"
#include "platform/files/posix/tree_ops.h"

namespace platform::posix {
namespace {

// Without write and search rights on a folder even its owner cannot empty it; clearing the
// attributes gives them back, as Windows ignores a folder's read-only attribute here.
void MakeFolderUsable(int dir) {
    struct stat st;
    if (fstat(dir, &st) == 0 && (st.st_mode & S_IRWXU) != S_IRWXU) {
        fchmod(dir, st.st_mode | S_IRWXU);
    }
}

void DeleteFileAt(int dir, const char* name, bool clearAttributes) {
    struct stat st;
    // A read-only file stays unless its attribute may be cleared. Unlinking needs no write
    // bit here, so the bit is only cleared where the file resists.
    if (!clearAttributes && fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(st.st_mode) && IsReadOnly(st)) {
        return;
    }
    if (fault_injection::PlannedError(fault_injection::Fault::Remove, dir, name) == 0 &&
        unlinkat(dir, name, 0) == 0) {
        return;
    }
    if (clearAttributes && fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(st.st_mode) && IsReadOnly(st)) {
        fchmodat(dir, name, st.st_mode | S_IWUSR, 0);
    }
}

void DeleteSubfolder(int parent, const char* name, const std::string& pattern, unsigned flags) {
    Fd dir(openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!dir.Valid()) {
        return;
    }
    if (flags & kTreeClearAttributes) {
        MakeFolderUsable(dir.Get());
    }
    DeleteFolderContent(dir.Get(), pattern, flags);
    dir.Reset();
    // Fails while something stays inside, which is how the folders leading to it stay too.
    unlinkat(parent, name, AT_REMOVEDIR);
}

// The root of the file system or of a mounted volume: its content is never deleted.
bool IsVolumeRoot(const std::string& path, const struct stat& st) {
    struct stat parent;
    return stat((path + "/..").c_str(), &parent) != 0 || parent.st_dev != st.st_dev ||
           SameFile(parent, st);
}

}  // namespace

void DeleteFolderContent(int dir, const std::string& pattern, unsigned treeFlags) {
    std::vector<FolderEntry> entries;
    ListFolder(dir, entries);
    const bool clear = treeFlags & kTreeClearAttributes;
    for (const FolderEntry& entry : entries) {
        const char* name = entry.name.c_str();
        if (entry.type == DT_DIR) {
            if (treeFlags & kTreeRecurse) {
                DeleteSubfolder(dir, name, pattern, treeFlags);
            }
        } else if (MatchesPattern(name, pattern)) {
            DeleteFileAt(dir, name, clear);
        }
    }
}

}  // namespace platform::posix

namespace platform {

bool DeleteTree(const std::string& folder, const std::string& pattern, unsigned flags) {
    using namespace posix;
    const std::string path = NativePath(folder);
    struct stat st;
    if (path.empty() || lstat(path.c_str(), &st) != 0) {
        return false;
    }
    // A link named as the folder goes as a link; what it points to is not ours to delete.
    if (S_ISLNK(st.st_mode)) {
        return unlink(path.c_str()) == 0;
    }
    if (!S_ISDIR(st.st_mode) || IsVolumeRoot(path, st)) {
        return false;
    }
    Fd dir(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat opened;
    if (!dir.Valid() || fstat(dir.Get(), &opened) != 0 || !SameFile(opened, st)) {
        return false;
    }
    if (flags & kTreeClearAttributes) {
        MakeFolderUsable(dir.Get());
    }
    DeleteFolderContent(dir.Get(), pattern, flags);
    dir.Reset();
    return rmdir(path.c_str()) == 0;
}

}  // namespace platform
