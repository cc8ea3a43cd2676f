/*
 * Describes a single item, or the entries of one folder, by name, kind, size and modification
 * time; a link found there is described as itself, not as what it points to. Both listing calls
 * share one loop, which opens the folder, reads its names and then fills in the facts for each.
 * The public calls return 0 or an errno value.
 */
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>

#include "platform/files/posix/posix_util.h"
#include "platform/restore_files.h"

namespace platform {
namespace {

constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;

EntryFacts FactsOf(std::string name, const struct stat& st) {
    EntryFacts facts;
    facts.name = std::move(name);
    facts.kind = S_ISREG(st.st_mode)   ? EntryKind::File
                 : S_ISDIR(st.st_mode) ? EntryKind::Folder
                 : S_ISLNK(st.st_mode) ? EntryKind::Link
                                       : EntryKind::Other;
    // For a link this is the length of the path it holds. Folders and other kinds report 0, as
    // their st_size says nothing about content.
    facts.size = S_ISREG(st.st_mode) || S_ISLNK(st.st_mode) ? st.st_size : 0;
    // Widened before multiplying so the product is 64-bit: 2 s and 5 ns give 2'000'000'005.
    facts.modified = std::int64_t(st.st_mtim.tv_sec) * kNanosecondsPerSecond + st.st_mtim.tv_nsec;
    return facts;
}

// The entries of the folder; with `kindsOnly`, only those whose kind the listing leaves
// unknown are looked at one by one.
int ListEntries(const std::string& folder, bool kindsOnly, std::vector<EntryFacts>& entries) {
    entries.clear();
    posix::Fd dir(open(posix::NativePath(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.Valid()) {
        return errno;
    }
    std::vector<posix::FolderEntry> names;
    if (const int error = posix::ListFolder(dir.Get(), names)) {
        return error;
    }
    entries.reserve(names.size());
    for (posix::FolderEntry& entry : names) {
        // Some file systems leave the type unknown in a listing, and only those entries cost an
        // fstatat here.
        if (kindsOnly && entry.type != DT_UNKNOWN) {
            EntryFacts facts;
            facts.name = std::move(entry.name);
            facts.kind = entry.type == DT_REG   ? EntryKind::File
                         : entry.type == DT_DIR ? EntryKind::Folder
                         : entry.type == DT_LNK ? EntryKind::Link
                                                : EntryKind::Other;
            entries.push_back(std::move(facts));
            continue;
        }
        struct stat st;
        if (fstatat(dir.Get(), entry.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            // Gone since the listing: it is simply no longer there.
            if (errno == ENOENT) {
                continue;
            }
            // One failing entry fails the whole listing, and `entries` then holds just those
            // gathered before it.
            return errno;
        }
        EntryFacts facts = FactsOf(std::move(entry.name), st);
        // Cleared so that the result is the same whether or not the file system reports types.
        if (kindsOnly) {
            facts.size = 0;
            facts.modified = 0;
        }
        entries.push_back(std::move(facts));
    }
    return 0;
}

}  // namespace

int ListFolderFacts(const std::string& folder, std::vector<EntryFacts>& entries) {
    return ListEntries(folder, false, entries);
}

int ListFolderKinds(const std::string& folder, std::vector<EntryFacts>& entries) {
    return ListEntries(folder, true, entries);
}

int ItemFacts(const std::string& path, EntryFacts& facts) {
    const std::string native = posix::NativePath(path);
    struct stat st;
    if (native.empty() || lstat(native.c_str(), &st) != 0) {
        // With an empty path lstat was never called, so errno would be a stale value.
        return native.empty() ? EINVAL : errno;
    }
    facts = FactsOf(posix::NameOf(native), st);
    return 0;
}

}  // namespace platform
