// The tree walks behind CopyTree, DeleteTree and the moves to another volume, on open folders.
// Each runs its folders on a WorkerPool and returns 0 or the first errno value it met, going
// on past failures.
#pragma once

#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/files/posix/file_copier.h"
#include "platform/files/posix/posix_util.h"
#include "platform/files/worker_pool.h"

namespace platform::posix {

inline constexpr unsigned kTreeEverything = kTreeRecurse | kTreeClearAttributes;

// What a tree copy put at the target, for a move to delete from the source exactly that.
struct CopiedFile {
    std::string name;
    Fingerprint source;  // valid only for a copy that was complete and checked
};
struct CopiedFolder {
    std::string name;
    dev_t device = 0;
    ino_t inode = 0;
    std::vector<CopiedFile> files;
    std::vector<CopiedFolder> folders;
};

struct TreeCopyJob {
    std::string pattern;
    unsigned treeFlags;    // kTreeRecurse, kTreeClearAttributes
    unsigned fileOptions;  // CopyOption values for each file
    WorkerPool* pool;
};

// The job of a tree copy that a caller asked for with `pattern` and `treeFlags`.
inline TreeCopyJob CallerCopyJob(const std::string& pattern, unsigned treeFlags, WorkerPool& pool) {
    const unsigned fileOptions =
        (treeFlags & kTreeClearAttributes) ? unsigned{kCopyReplaceReadOnly} : 0u;
    return {pattern, treeFlags, fileOptions, &pool};
}

// The folders a copy wrote into that lie on other volumes than its target folder, so that a
// move can make them durable too.
struct OtherVolumes {
    std::vector<Fd> folders;
};

// How many helper threads a tree walk should start on this machine.
int TreeHelperCount();

// Copies the matching `entries` of the open folder `sourceDir` (described by `sourceSt`) into
// the open folder `targetDir`. A `targetCreated` folder was made by this copy, so nothing in it
// is replaced (an item whose name is found taken there fails: another item of the copy took it)
// and it takes the source's permissions and times once its content is in; an existing one
// first loses the leftovers of earlier runs, and of what stood in it only what was there before
// the copy is replaced. With `record`, notes what was copied (and with `volumes`, the other
// volumes written to).
int CopyFolderTree(int sourceDir, const struct stat& sourceSt, std::vector<FolderEntry> entries,
                   int targetDir, bool targetCreated, const TreeCopyJob& job,
                   CopiedFolder* record = nullptr, OtherVolumes* volumes = nullptr);

struct TreeDeleteJob {
    std::string pattern;
    unsigned treeFlags;
    WorkerPool* pool;
};

// Deletes the matching entries below the open folder `dir` and the subfolders that end up
// empty. Never enters another volume mounted below it (EXDEV).
int DeleteFolderContent(int dir, const TreeDeleteJob& job);

// Deletes below the open folder `dir` only what `copied` lists, and of that only what is
// still the file that was copied, unchanged, and whose copy is still found at its place below
// the open folder `copies` (EBUSY otherwise), with the folders that end up empty; the pattern
// is not used.
int DeleteCopiedContent(int dir, const CopiedFolder& copied, int copies, const TreeDeleteJob& job);

}  // namespace platform::posix
