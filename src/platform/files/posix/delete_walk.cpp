#include <dirent.h>
#include <errno.h>
#include <fcntl.h>

#include <atomic>
#include <memory>
#include <vector>

#include "platform/files/posix/fault_injection.h"
#include "platform/files/posix/folder_identity.h"
#include "platform/files/posix/tree_ops.h"

namespace platform::posix {
namespace {

using fault_injection::Fault;
using fault_injection::PlannedError;

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Without write and search rights on a folder even its owner cannot empty it; clearing the
// attributes gives them back, as Windows ignores a folder's read-only attribute here.
void MakeFolderUsable(int dir, mode_t mode) {
    if ((mode & S_IRWXU) != S_IRWXU) {
        fchmod(dir, (mode & 07777) | S_IRWXU);
    }
}

int DeleteFileAt(int dir, const char* name, bool clearAttributes) {
    struct stat st;
    // A read-only file stays unless its attribute may be cleared. Unlinking needs no write
    // bit here, so the bit is only cleared where the file resists.
    if (!clearAttributes && fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(st.st_mode) && IsReadOnly(st)) {
        return EACCES;
    }
    int error = PlannedError(Fault::Remove, dir, name);
    if (error == 0) {
        if (unlinkat(dir, name, 0) == 0) {
            return 0;
        }
        error = errno;
    }
    if (clearAttributes && fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(st.st_mode) && IsReadOnly(st)) {
        fchmodat(dir, name, st.st_mode | S_IWUSR, 0);
    }
    return error;
}

// Only the file that was copied goes, and only as it was copied: a file written to, replaced
// or added meanwhile stays where its writer expects it. And only while its copy is found at
// the target (in `copies`), of the size copied: a copy that another program took away, or that
// a faulty driver lost (fusefat empties a folder it renames), leaves the source in place.
int DeleteIfUnchanged(int dir, const CopiedFile& file, int copies) {
    struct stat st;
    if (fstatat(dir, file.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno == ENOENT ? 0 : errno;
    }
    struct stat copy;
    if (!file.source.Matches(st) ||
        fstatat(copies, file.name.c_str(), &copy, AT_SYMLINK_NOFOLLOW) != 0 ||
        copy.st_size != st.st_size) {
        return EBUSY;
    }
    if (const int error = PlannedError(Fault::Remove, st)) {
        return error;
    }
    return unlinkat(dir, file.name.c_str(), 0) == 0 ? 0 : errno;
}

// One folder of a running delete. Once its own entries and all its subfolders are done, it
// is removed from its parent, which fails while anything stays inside: that is how the
// folders leading to a file that stays stay too.
struct Folder {
    Folder* parent = nullptr;
    std::string name;
    Fd dir;
    const CopiedFolder* record = nullptr;  // what may go, for the delete after a copy
    Fd copies;                             // then the folder that holds its copy
    std::atomic<int> pending{0};
};

class DeleteWalk {
public:
    DeleteWalk(const TreeDeleteJob& job, const FolderIdentity& top)
        : job_(job), pattern_(job.pattern), top_(top) {}

    int Error() const { return error_.load(); }

    void Start(Folder* folder) {
        std::vector<std::pair<std::string, const CopiedFolder*>> subfolders;
        if (folder->record != nullptr) {
            DeleteCopiedFiles(*folder);
            for (const CopiedFolder& sub : folder->record->folders) {
                subfolders.emplace_back(sub.name, &sub);
            }
        } else {
            DeleteMatchingFiles(*folder, subfolders);
        }
        folder->pending = static_cast<int>(1 + subfolders.size());
        for (auto& [name, record] : subfolders) {
            job_.pool->Add([this, folder, name = std::move(name), record = record] {
                EnterSubfolder(folder, name, record);
            });
        }
        Done(folder);
    }

private:
    void Fail(int error) {
        int none = 0;
        error_.compare_exchange_strong(none, error);
    }

    void DeleteMatchingFiles(Folder& folder,
                             std::vector<std::pair<std::string, const CopiedFolder*>>& subfolders) {
        std::vector<FolderEntry> entries;
        if (const int error = ListFolder(folder.dir.Get(), entries)) {
            Fail(error);
        }
        const bool clear = job_.treeFlags & kTreeClearAttributes;
        for (FolderEntry& entry : entries) {
            const char* name = entry.name.c_str();
            if (entry.type == DT_DIR) {
                if (job_.treeFlags & kTreeRecurse) {
                    subfolders.emplace_back(std::move(entry.name), nullptr);
                }
            } else if (pattern_.Matches(entry.name)) {
                if (const int error = DeleteFileAt(folder.dir.Get(), name, clear)) {
                    Fail(error);
                }
            }
        }
    }

    void DeleteCopiedFiles(Folder& folder) {
        for (const CopiedFile& file : folder.record->files) {
            if (const int error = DeleteIfUnchanged(folder.dir.Get(), file, folder.copies.Get())) {
                Fail(error);
            }
        }
    }

    void EnterSubfolder(Folder* parent, const std::string& name, const CopiedFolder* record) {
        auto folder = std::make_unique<Folder>();
        folder->dir.Reset(openat(parent->dir.Get(), name.c_str(), kFolderFlags));
        FolderIdentity identity;
        int error = folder->dir.Valid() ? IdentifyFolder(folder->dir.Get(), identity) : errno;
        if (error == 0 && !SameVolume(top_, identity)) {
            error = EXDEV;  // another volume mounted here: neither entered nor removed
        } else if (error == 0 && record != nullptr &&
                   (identity.device != record->device || identity.inode != record->inode)) {
            error = EBUSY;  // not the folder that was copied
        } else if (error == 0 && record != nullptr) {
            folder->copies.Reset(openat(parent->copies.Get(), name.c_str(), kFolderFlags));
            error = folder->copies.Valid() ? 0 : EBUSY;  // its copy is not there
        }
        if (error != 0) {
            // A folder that went away meanwhile leaves nothing to delete.
            if (!(error == ENOENT && record != nullptr)) {
                Fail(error);
            }
            Done(parent);
            return;
        }
        if (job_.treeFlags & kTreeClearAttributes) {
            MakeFolderUsable(folder->dir.Get(), identity.mode);
        }
        folder->parent = parent;
        folder->name = name;
        folder->record = record;
        Start(folder.release());
    }

    void Done(Folder* folder) {
        while (folder != nullptr && folder->pending.fetch_sub(1) == 1) {
            folder->dir.Reset();
            Folder* parent = folder->parent;
            if (parent != nullptr &&
                unlinkat(parent->dir.Get(), folder->name.c_str(), AT_REMOVEDIR) != 0) {
                Fail(errno);
            }
            delete folder;
            folder = parent;
        }
    }

    const TreeDeleteJob& job_;
    const NamePattern pattern_;
    const FolderIdentity top_;
    std::atomic<int> error_{0};
};

int DeleteBelow(int dir, const CopiedFolder* record, int copies, const TreeDeleteJob& job) {
    FolderIdentity top;
    if (const int error = IdentifyFolder(dir, top)) {
        return error;
    }
    if (record != nullptr && (top.device != record->device || top.inode != record->inode)) {
        return EBUSY;
    }
    if (job.treeFlags & kTreeClearAttributes) {
        MakeFolderUsable(dir, top.mode);
    }
    auto root = std::make_unique<Folder>();
    root->dir.Reset(fcntl(dir, F_DUPFD_CLOEXEC, 0));
    if (!root->dir.Valid()) {
        return errno;
    }
    root->record = record;
    if (record != nullptr) {
        root->copies.Reset(fcntl(copies, F_DUPFD_CLOEXEC, 0));
        if (!root->copies.Valid()) {
            return errno;
        }
    }
    DeleteWalk walk(job, top);
    job.pool->Run([&walk, &root] { walk.Start(root.release()); });
    return walk.Error();
}

}  // namespace

int DeleteFolderContent(int dir, const TreeDeleteJob& job) {
    return DeleteBelow(dir, nullptr, -1, job);
}

int DeleteCopiedContent(int dir, const CopiedFolder& copied, int copies, const TreeDeleteJob& job) {
    return DeleteBelow(dir, &copied, copies, job);
}

}  // namespace platform::posix
