#include <dirent.h>
#include <errno.h>
#include <fcntl.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "platform/files.h"
#include "platform/files/posix/file_copier.h"
#include "platform/files/posix/posix_util.h"
#include "platform/files/posix/tree_ops.h"
#include "platform/files/posix/worker_pool.h"

namespace platform::posix {
namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
// Below this, waking the helpers costs more than it saves.
constexpr size_t kFilesWorthSharing = 8;

bool CopyEntries(int sourceDir, const std::vector<FolderEntry>& entries, int targetDir,
                 const TreeCopyJob& job);

// Subfolders are entered without following links, so the walk stays inside the tree; an
// existing target folder receives the content, anything else in its place fails it.
bool CopySubfolder(int sourceParent, const char* name, int targetParent, const TreeCopyJob& job) {
    Fd source(openat(sourceParent, name, kFolderFlags | O_NOFOLLOW));
    struct stat sourceSt;
    std::vector<FolderEntry> entries;
    if (!source.Valid() || fstat(source.Get(), &sourceSt) != 0 ||
        !ListFolder(source.Get(), entries)) {
        return false;
    }
    // Owner-only until the content is in, so a read-only source folder cannot lock us out.
    const bool created = mkdirat(targetParent, name, 0700) == 0;
    if (!created && errno != EEXIST) {
        return false;
    }
    Fd target(openat(targetParent, name, kFolderFlags | O_NOFOLLOW));
    if (!target.Valid()) {
        return false;
    }
    const bool copied = CopyEntries(source.Get(), entries, target.Get(), job);
    if (created) {
        CopyFolderAttributes(target.Get(), sourceSt);
    }
    return copied;
}

bool CopyEntry(int sourceDir, const FolderEntry& entry, int targetDir, const TreeCopyJob& job) {
    const char* name = entry.name.c_str();
    if (entry.type == DT_DIR) {
        return !(job.treeFlags & kTreeRecurse) || CopySubfolder(sourceDir, name, targetDir, job);
    }
    if (!MatchesPattern(name, job.pattern)) {
        return true;
    }
    switch (entry.type) {
        case DT_REG:
            return CopyFileAt(sourceDir, name, targetDir, name, job.fileOptions) == 0;
        case DT_LNK:
            return CopyLinkAt(sourceDir, name, targetDir, name, job.fileOptions) == 0;
        default:
            return false;  // a device, fifo or socket is nothing a file copy can reproduce
    }
}

// The files of one folder go to the pool together; subfolders follow one by one, so that
// each folder's descriptors are held only while it is being copied.
bool CopyEntries(int sourceDir, const std::vector<FolderEntry>& entries, int targetDir,
                 const TreeCopyJob& job) {
    std::vector<const FolderEntry*> files;
    std::vector<const FolderEntry*> folders;
    for (const FolderEntry& entry : entries) {
        (entry.type == DT_DIR ? folders : files).push_back(&entry);
    }
    std::atomic<bool> all{true};
    const auto copyFile = [&](size_t i) {
        if (!CopyEntry(sourceDir, *files[i], targetDir, job)) {
            all = false;
        }
    };
    if (job.pool != nullptr && files.size() >= kFilesWorthSharing) {
        job.pool->ForEach(files.size(), copyFile);
    } else {
        for (size_t i = 0; i < files.size(); ++i) {
            copyFile(i);
        }
    }
    for (const FolderEntry* folder : folders) {
        if (!CopyEntry(sourceDir, *folder, targetDir, job)) {
            all = false;
        }
    }
    return all;
}

}  // namespace

int CopyHelperCount() {
    // Measured with many 4 KiB files on ext4: two threads gain a third, four about half of
    // the time, more add nothing.
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores, 1, 4) - 1;
}

bool CopyFolderContent(int sourceDir, int targetDir, const TreeCopyJob& job) {
    std::vector<FolderEntry> entries;
    return ListFolder(sourceDir, entries) && CopyEntries(sourceDir, entries, targetDir, job);
}

void CopyFolderAttributes(int targetDir, const struct stat& source) {
    const struct timespec times[2] = {source.st_atim, source.st_mtim};
    fchmod(targetDir, source.st_mode & 07777);
    futimens(targetDir, times);
}

}  // namespace platform::posix

namespace platform {

bool CopyTree(const std::string& sourceFolder, const std::string& targetFolder,
              const std::string& pattern, unsigned flags) {
    using namespace posix;
    const std::string from = NativePath(sourceFolder);
    const std::string to = NativePath(targetFolder);
    if (from.empty() || to.empty()) {
        return false;
    }
    // The folders named by the caller may be links; only the walk below them never follows.
    Fd source(open(from.c_str(), kFolderFlags));
    struct stat sourceSt;
    std::vector<FolderEntry> entries;
    if (!source.Valid() || fstat(source.Get(), &sourceSt) != 0 ||
        !ListFolder(source.Get(), entries)) {
        return false;
    }
    // A target inside the source would feed the copy with its own output, and a move would
    // then delete what it had just copied.
    Fd targetParent(open(ParentOf(to).c_str(), kFolderFlags));
    if (!targetParent.Valid() || IsSameOrInside(targetParent.Get(), sourceSt)) {
        return false;
    }
    const std::string name = NameOf(to);
    const bool created = mkdirat(targetParent.Get(), name.c_str(), 0700) == 0;
    if (!created && errno != EEXIST) {
        return false;
    }
    Fd target(openat(targetParent.Get(), name.c_str(), kFolderFlags));
    struct stat targetSt;
    if (!target.Valid() || fstat(target.Get(), &targetSt) != 0 || SameFile(targetSt, sourceSt)) {
        return false;
    }
    WorkerPool pool(CopyHelperCount());
    const TreeCopyJob job{pattern, flags,
                          (flags & kTreeClearAttributes) ? unsigned{kCopyReplaceReadOnly} : 0u,
                          &pool};
    const bool copied = CopyEntries(source.Get(), entries, target.Get(), job);
    if (created) {
        CopyFolderAttributes(target.Get(), sourceSt);
    }
    return copied;
}

}  // namespace platform
