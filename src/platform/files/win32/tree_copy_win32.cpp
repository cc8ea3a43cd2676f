#include <set>
#include <tuple>
#include <vector>

#include "platform/files.h"
#include "platform/files/win32/tree_ops_win32.h"
#include "platform/files/win32/win32_files.h"
#include "platform/files/win32/win32_paths.h"

namespace platform::win32 {
namespace {

// Attributes a copied folder takes over from its source; the read-only attribute of a
// folder means nothing to the system and is left out.
constexpr DWORD kFolderAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;

// Creates the target folder or takes the existing one; anything else in its place fails.
bool MakeFolder(const std::wstring& path, bool& created) {
    created = CreateDirectoryW(path.c_str(), nullptr) != 0;
    return created || IsFolder(AttributesOf(path));
}

void CopyFolderAttributes(const std::wstring& target, DWORD sourceAttributes) {
    const DWORD kept = sourceAttributes & kFolderAttributes;
    if (kept != 0) {
        SetFileAttributesW(target.c_str(), kept);
    }
}

// One target folder of the walk: whether the walk made it, and what it put there. A name found
// taken in a folder the walk made, or taken by an entry the walk put into an existing one, is
// another item of the same walk whose name differs only in case (a source on a case-sensitive
// file system, as Wine's Z: drive): it is never replaced, so that neither item is lost.
struct TargetFolder {
    using Item = std::tuple<DWORD, DWORD, DWORD>;  // volume, file index

    const std::wstring& path;
    bool created;
    std::set<Item> placed;

    static bool ItemOf(const std::wstring& entry, Item& item) {
        FileIdentity identity;
        if (!IdentityOf(entry, identity)) {
            return false;
        }
        item = {identity.volume, identity.indexHigh, identity.indexLow};
        return true;
    }
    bool TakenByTheWalk(const std::wstring& entry) const {
        Item item;
        return ItemOf(entry, item) && placed.count(item) > 0;
    }
    void Note(const std::wstring& entry) {
        Item item;
        if (ItemOf(entry, item)) {
            placed.insert(item);
        }
    }
};

bool CopyEntries(const std::wstring& source, const std::vector<FolderEntry>& entries,
                 TargetFolder& target, const TreeCopyJob& job);

bool Failed(const TreeCopyJob& job, DWORD error) {
    if (job.errors != nullptr) {
        job.errors->Note(error);
    }
    return false;
}

bool CopySubfolder(const std::wstring& source, const std::wstring& target, DWORD attributes,
                   TargetFolder& parent, const TreeCopyJob& job) {
    std::vector<FolderEntry> entries;
    if (!ListFolder(source, entries)) {
        return Failed(job, GetLastError());
    }
    if (!parent.created && parent.TakenByTheWalk(target)) {
        return Failed(job, ERROR_ALREADY_EXISTS);
    }
    bool created = false;
    if (!MakeFolder(target, created)) {
        return Failed(job, GetLastError());
    }
    if (parent.created && !created) {
        return Failed(job, ERROR_ALREADY_EXISTS);
    }
    parent.Note(target);
    TargetFolder folder{target, created, {}};
    const bool copied = CopyEntries(source, entries, folder, job);
    if (created) {
        CopyFolderAttributes(target, attributes);
    }
    if (job.record != nullptr) {
        job.record->folders.push_back(source);
    }
    return copied;
}

bool CopyEntry(const std::wstring& source, const FolderEntry& entry, TargetFolder& target,
               const TreeCopyJob& job) {
    const std::wstring from = Join(source, entry.name);
    const std::wstring to = Join(target.path, entry.name);
    if (IsFolder(entry.attributes)) {
        if (!(job.treeFlags & kTreeRecurse)) {
            return true;
        }
        // A junction or folder link cannot be recreated faithfully here, and following it
        // could lead out of the tree: it counts as not copied, so a move keeps its source.
        if (IsLink(entry.attributes)) {
            return Failed(job, ERROR_NOT_SUPPORTED);
        }
        return CopySubfolder(from, to, entry.attributes, target, job);
    }
    if (!MatchesPattern(entry.name, job.pattern)) {
        return true;
    }
    CopyRecord::File file{from, {}};
    if (job.record != nullptr && !IdentityOf(from, file.before)) {
        return Failed(job, GetLastError());
    }
    if (!target.created && target.TakenByTheWalk(to)) {
        return Failed(job, ERROR_ALREADY_EXISTS);
    }
    const unsigned options = job.fileOptions | (IsLink(entry.attributes) ? kCopyLinkItself : 0u) |
                             (target.created ? unsigned{kCopyNeverReplace} : 0u);
    if (const DWORD error = CopyFileAside(from, to, options)) {
        return Failed(job, error);
    }
    if (!target.created) {
        target.Note(to);
    }
    if (job.record != nullptr) {
        job.record->files.push_back(std::move(file));
    }
    return true;
}

bool CopyEntries(const std::wstring& source, const std::vector<FolderEntry>& entries,
                 TargetFolder& target, const TreeCopyJob& job) {
    bool all = true;
    for (const FolderEntry& entry : entries) {
        all = CopyEntry(source, entry, target, job) && all;
    }
    return all;
}

}  // namespace

bool CopyFolderContent(const std::wstring& source, const std::wstring& target,
                       const TreeCopyJob& job) {
    std::vector<FolderEntry> entries;
    if (!ListFolder(source, entries)) {
        return Failed(job, GetLastError());
    }
    TargetFolder folder{target, false, {}};
    return CopyEntries(source, entries, folder, job);
}

DWORD CopyTreeWith(const std::string& sourceFolder, const std::string& targetFolder,
                   TreeCopyJob& job) {
    const std::wstring from = ExtendedPath(sourceFolder);
    const std::wstring to = ExtendedPath(targetFolder);
    if (from.empty() || to.empty()) {
        return ERROR_INVALID_NAME;
    }
    // The folders named by the caller may be links; only the walk below them never follows.
    std::vector<FolderEntry> entries;
    const DWORD sourceAttributes = AttributesOf(from);
    if (sourceAttributes == INVALID_FILE_ATTRIBUTES) {
        return ERROR_PATH_NOT_FOUND;
    }
    if (!IsFolder(sourceAttributes)) {
        return ERROR_DIRECTORY;
    }
    if (!ListFolder(from, entries)) {
        return GetLastError();
    }
    // A target inside the source would feed the copy with its own output, and a move would
    // then delete what it had just copied.
    const std::wstring parent = ParentOf(to);
    if (parent.empty() || !IsFolder(AttributesOf(parent))) {
        return ERROR_PATH_NOT_FOUND;
    }
    if (IsSameOrInside(parent, from) || SameItem(to, from)) {
        return ERROR_INVALID_PARAMETER;
    }
    bool created = false;
    if (!MakeFolder(to, created)) {
        return AttributesOf(to) != INVALID_FILE_ATTRIBUTES ? ERROR_ALREADY_EXISTS
                                                           : ERROR_PATH_NOT_FOUND;
    }
    FirstError errors;
    job.errors = &errors;
    TargetFolder folder{to, created, {}};
    CopyEntries(from, entries, folder, job);
    if (created) {
        CopyFolderAttributes(to, sourceAttributes);
    }
    return errors.error;
}

}  // namespace platform::win32

namespace platform {

int CopyTreeError(const std::string& sourceFolder, const std::string& targetFolder,
                  const std::string& pattern, unsigned flags) {
    win32::TreeCopyJob job{
        win32::WidePath(pattern), flags,
        (flags & kTreeClearAttributes) ? unsigned{win32::kCopyReplaceProtected} : 0u};
    return static_cast<int>(win32::CopyTreeWith(sourceFolder, targetFolder, job));
}

}  // namespace platform
