#include <dirent.h>
#include <errno.h>
#include <fcntl.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/files/posix/placed_names.h"
#include "platform/files/posix/temporaries.h"
#include "platform/files/posix/tree_ops.h"

namespace platform::posix {
namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
// At most this many files of one folder go to a task: enough to be worth one, few enough that
// a large folder still spreads over the helpers. A folder with few files gives each thread a
// share, so that a handful of large files are copied side by side.
constexpr size_t kMostFilesPerTask = 32;

void CopyFolderAttributes(int targetDir, const struct stat& source) {
    const struct timespec times[2] = {source.st_atim, source.st_mtim};
    fchmod(targetDir, source.st_mode & 07777);
    futimens(targetDir, times);
}

// One folder of a running copy. It is done once its own files and all its subfolders are;
// only then does it take its source's times, and only then does its parent count it.
struct Folder {
    Folder* parent = nullptr;
    Fd source;
    Fd target;
    struct stat sourceSt {};
    bool targetCreated = false;
    // For a target folder that was there before: what the copy put into it.
    std::unique_ptr<PlacedNames> names;
    std::vector<FolderEntry> files;
    std::vector<FolderEntry> folders;
    CopiedFolder* record = nullptr;
    std::atomic<int> pending{0};
};

class CopyWalk {
public:
    CopyWalk(const TreeCopyJob& job, dev_t targetDevice, OtherVolumes* volumes)
        : job_(job), pattern_(job.pattern), targetDevice_(targetDevice), volumes_(volumes) {}

    int Error() const { return error_.load(); }

    // Shares out the listed `entries` of `folder`, which the walk owns from now on.
    void Start(Folder* folder, std::vector<FolderEntry> entries) {
        Sort(folder, std::move(entries));
        const size_t files = folder->files.size();
        const size_t threads = static_cast<size_t>(job_.pool->Threads());
        const size_t perTask =
            std::clamp<size_t>((files + threads - 1) / threads, 1, kMostFilesPerTask);
        const size_t fileTasks = files == 0 ? 0 : (files - 1) / perTask;
        folder->pending = static_cast<int>(1 + fileTasks + folder->folders.size());
        for (size_t i = 0; i < folder->folders.size(); ++i) {
            job_.pool->Add([this, folder, i] { EnterSubfolder(folder, i); });
        }
        for (size_t begin = perTask; begin < files; begin += perTask) {
            job_.pool->Add([this, folder, begin, files, perTask] {
                CopyFiles(folder, begin, std::min(files, begin + perTask));
                Done(folder);
            });
        }
        CopyFiles(folder, 0, std::min(files, perTask));
        Done(folder);
    }

private:
    void Fail(int error) {
        int none = 0;
        error_.compare_exchange_strong(none, error);
    }

    // Every entry is content, whatever its name.
    void Sort(Folder* folder, std::vector<FolderEntry> entries) {
        CopiedFolder* record = folder->record;
        if (!folder->targetCreated) {
            folder->names = std::make_unique<PlacedNames>();
        }
        for (FolderEntry& entry : entries) {
            if (entry.type == DT_DIR) {
                if (job_.treeFlags & kTreeRecurse) {
                    folder->folders.push_back(std::move(entry));
                }
            } else if (pattern_.Matches(entry.name)) {
                folder->files.push_back(std::move(entry));
            }
        }
        if (record != nullptr) {
            record->files.resize(folder->files.size());
            for (size_t i = 0; i < folder->files.size(); ++i) {
                record->files[i].name = folder->files[i].name;
            }
            record->folders.resize(folder->folders.size());
        }
    }

    void CopyFiles(Folder* folder, size_t begin, size_t end) {
        const unsigned options =
            job_.fileOptions | (folder->targetCreated ? unsigned{kCopyIntoNewFolder} : 0u);
        for (size_t i = begin; i < end; ++i) {
            const char* name = folder->files[i].name.c_str();
            Fingerprint* copied =
                folder->record != nullptr ? &folder->record->files[i].source : nullptr;
            int error = EINVAL;  // a device, fifo or socket is nothing a copy can reproduce
            switch (folder->files[i].type) {
                case DT_REG:
                case DT_UNKNOWN:
                    error = CopyFileAt(folder->source.Get(), name, folder->target.Get(), name,
                                       options, copied, folder->names.get());
                    break;
                case DT_LNK:
                    error = CopyLinkAt(folder->source.Get(), name, folder->target.Get(), name,
                                       options, copied, folder->names.get());
                    break;
            }
            if (error != 0) {
                Fail(error);
            }
        }
    }

    // Subfolders are entered without following links, so the walk stays inside the tree; an
    // existing target folder receives the content, anything else in its place fails it.
    void EnterSubfolder(Folder* parent, size_t index) {
        const char* name = parent->folders[index].name.c_str();
        auto folder = std::make_unique<Folder>();
        std::vector<FolderEntry> entries;
        int error = OpenSubfolder(parent, name, *folder, entries);
        if (error == 0) {
            folder->parent = parent;
            if (parent->record != nullptr) {
                CopiedFolder& record = parent->record->folders[index];
                record.name = name;
                record.device = folder->sourceSt.st_dev;
                record.inode = folder->sourceSt.st_ino;
                folder->record = &record;
            }
            Start(folder.release(), std::move(entries));
            return;
        }
        Fail(error);
        Done(parent);
    }

    int OpenSubfolder(Folder* parent, const char* name, Folder& folder,
                      std::vector<FolderEntry>& entries) {
        folder.source.Reset(openat(parent->source.Get(), name, kFolderFlags | O_NOFOLLOW));
        if (!folder.source.Valid() || fstat(folder.source.Get(), &folder.sourceSt) != 0) {
            return errno;
        }
        if (const int error = ListFolder(folder.source.Get(), entries)) {
            return error;
        }
        // Owner-only until the content is in, so a read-only source folder cannot lock us out.
        // In a folder the copy made, a name already taken is another item of the copy (a name
        // that differs only in case, where the target ignores case): it is no folder to merge.
        const int parentDir = parent->target.Get();
        const auto make = [&] {
            folder.targetCreated = mkdirat(parentDir, name, 0700) == 0;
            return folder.targetCreated || (errno == EEXIST && !parent->targetCreated) ? 0 : errno;
        };
        if (const int error =
                parent->names ? parent->names->Place(parentDir, name, make) : make()) {
            return error;
        }
        folder.target.Reset(openat(parent->target.Get(), name, kFolderFlags | O_NOFOLLOW));
        if (!folder.target.Valid()) {
            return errno == ELOOP ? ENOTDIR : errno;
        }
        if (!folder.targetCreated) {
            RemoveLeftovers(folder.target.Get());
            NoteVolume(folder.target.Get());
        }
        return 0;
    }

    void NoteVolume(int dir) {
        struct stat st;
        if (volumes_ == nullptr || fstat(dir, &st) != 0 || st.st_dev == targetDevice_) {
            return;
        }
        const std::lock_guard lock(volumesMutex_);
        for (const Fd& known : volumes_->folders) {
            struct stat knownSt;
            if (fstat(known.Get(), &knownSt) == 0 && knownSt.st_dev == st.st_dev) {
                return;
            }
        }
        volumes_->folders.emplace_back(fcntl(dir, F_DUPFD_CLOEXEC, 0));
    }

    void Done(Folder* folder) {
        while (folder != nullptr && folder->pending.fetch_sub(1) == 1) {
            if (folder->targetCreated) {
                CopyFolderAttributes(folder->target.Get(), folder->sourceSt);
            }
            Folder* parent = folder->parent;
            delete folder;
            folder = parent;
        }
    }

    const TreeCopyJob& job_;
    const NamePattern pattern_;
    const dev_t targetDevice_;
    std::atomic<int> error_{0};
    OtherVolumes* volumes_;
    std::mutex volumesMutex_;  // guards volumes_
};

}  // namespace

int TreeHelperCount() {
    // Measured with many 4 KiB files on ext4: two threads gain a third, four about half of
    // the time, more add nothing.
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores, 1, 4) - 1;
}

int CopyFolderTree(int sourceDir, const struct stat& sourceSt, std::vector<FolderEntry> entries,
                   int targetDir, bool targetCreated, const TreeCopyJob& job, CopiedFolder* record,
                   OtherVolumes* volumes) {
    struct stat targetSt;
    if (fstat(targetDir, &targetSt) != 0) {
        return errno;
    }
    if (!targetCreated) {
        RemoveLeftovers(targetDir);
    }
    auto root = std::make_unique<Folder>();
    root->source.Reset(fcntl(sourceDir, F_DUPFD_CLOEXEC, 0));
    root->target.Reset(fcntl(targetDir, F_DUPFD_CLOEXEC, 0));
    if (!root->source.Valid() || !root->target.Valid()) {
        return errno;
    }
    root->sourceSt = sourceSt;
    root->targetCreated = targetCreated;
    if (record != nullptr) {
        record->device = sourceSt.st_dev;
        record->inode = sourceSt.st_ino;
        root->record = record;
    }
    CopyWalk walk(job, targetSt.st_dev, volumes);
    job.pool->Run([&walk, &root, &entries] { walk.Start(root.release(), std::move(entries)); });
    return walk.Error();
}

}  // namespace platform::posix
