// File and folder services. Every folder path taken or returned ends with the separator unless
// said otherwise. Failures are reported through the result only. Paths are the system's own
// names as bytes: on Linux exactly what the file system holds, on Windows its UTF-16 names as
// WTF-8; a path holding a byte sequence the system cannot take names nothing.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// PathKind results.
inline constexpr long long kPathMissing = -1;  // also for ""
inline constexpr long long kPathFolder = -2;   // a trailing separator is ignored

// Flags of CopyTree and DeleteTree.
inline constexpr unsigned kTreeRecurse = 1u << 0;
inline constexpr unsigned kTreeClearAttributes = 1u << 1;

// -1 missing, -2 folder, otherwise the file's size in bytes.
long long PathKind(const std::string& path);
// Why PathKind answers kPathMissing for `path`; 0 when it does not.
int PathKindError(const std::string& path);
// Whether an error of PathKindError says that nothing has that name, rather than that the item
// cannot be reached (a volume that fails or is gone, a folder the user may not enter).
bool IsNoSuchItemError(int error);

// Copies one file, replacing an existing target; fails when the target is read-only or a
// folder, and when source and target are the same file. The old target stays intact when the
// copy fails; permissions and modification time are kept.
bool CopyOneFile(const std::string& source, const std::string& target);

// Creates `targetFolder` when missing (one level), copies the files of `sourceFolder` that
// match `pattern` into it, replacing existing ones (clearing their read-only attribute with
// kTreeClearAttributes), and with kTreeRecurse every subfolder the same way. Goes on after a
// failed file; true only when everything was copied. Fails at once, copying nothing, when the
// source cannot be listed or the target cannot be created. Links are copied as links.
bool CopyTree(const std::string& sourceFolder, const std::string& targetFolder,
              const std::string& pattern, unsigned flags);

// CopyTree, then deletes from the source exactly what it copied and what is unchanged since
// (the same file, size and times), with the folders that end up empty: what another program
// adds or changes meanwhile stays in the source, and the source folder with it. The copy is
// made durable first; a missing target folder appears only once its content is in. Returns
// the copy's result, like CopyTree; on failure nothing is deleted.
bool MoveTreeByCopy(const std::string& sourceFolder, const std::string& targetFolder,
                    const std::string& pattern, unsigned flags);

// Deletes the matching files of the folder (and with kTreeRecurse of its subfolders), removes
// the emptied subfolders and the folder itself. Links are deleted as links, never followed,
// and another volume mounted inside the folder is neither entered nor removed.
// True when the folder itself was removed.
bool DeleteTree(const std::string& folder, const std::string& pattern, unsigned flags);

// Deletes one file (with `clearAttributes`, after clearing its read-only attribute).
bool DeleteOneFile(const std::string& path, bool clearAttributes);

// Renames or moves a file or folder, also to another volume; never replaces an existing
// target. A target ending with the separator names that folder itself. Across volumes the
// source is removed only after a complete, checked copy is in place.
bool MovePath(const std::string& source, const std::string& target);
// As MovePath, but an existing target file is replaced.
bool MovePathReplacing(const std::string& sourceFile, const std::string& targetFile);

// Moves of many files, for a walk over a selection: moves to another volume share one flush
// per target volume instead of one per file. Each file is copied aside, checked and put in
// place at once, as MovePath does; only the removal of its source waits until the copies are
// durable, at the next Flush. A run killed before that flush leaves each such source in place
// beside its complete copy (a power cut, beside a copy that may be incomplete): a duplicate,
// never a loss. One batch is used by one thread at a time. On Windows every move is done at
// once, each copy flushed on its own as MovePath does.
class MoveBatch {
public:
    // What Move answers when the move is in place and its source waits for the flush.
    static constexpr int kPending = -1;
    // About what the pending removals may hold before Move flushes them first, so that a run
    // killed on the way leaves few duplicates.
    static constexpr int kMaxPendingFiles = 4000;
    static constexpr long long kMaxPendingBytes = 256LL << 20;

    MoveBatch();
    // Flushes what is still pending.
    ~MoveBatch();
    MoveBatch(const MoveBatch&) = delete;
    MoveBatch& operator=(const MoveBatch&) = delete;

    // As MovePathError, or with `replace` as MovePathReplacingError: 0 once the move is done,
    // the error when it failed, or kPending. A folder, and any move within one volume, is done
    // at once. A pending move that fails at the flush (the source in use or changed since it
    // was copied, the copy not durable) fails as MovePath would have: the source stays, the
    // copy goes again unless it replaced a file, and `failed` hears the error, the pending
    // moves' failures in the order of the moves, each before the next source goes.
    int Move(const std::string& source, const std::string& target, bool replace,
             std::function<void(int error)> failed);
    // True when `path` (or what it links to) is a source whose removal is pending.
    bool Holds(const std::string& path) const;
    bool Empty() const;
    // Makes the pending copies durable, then removes their sources in the order of the moves.
    void Flush();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// What one walk over a selection (or a drop) has put into place, so that where the target's file
// system takes two names for one (FAT, exFAT, every Windows volume: "Rapport.txt" and
// "rapport.txt") no later item of the walk takes the place of an earlier one. An entry is known
// by its identity, and where the file system gives each spelling an identity of its own (the
// FUSE drivers of FAT and exFAT) by the letters of its name, unless the folder lists both names.
// What stood there before the walk is none of it. One walk, one thread.
class PlacedItems {
public:
    PlacedItems();
    ~PlacedItems();
    PlacedItems(const PlacedItems&) = delete;
    PlacedItems& operator=(const PlacedItems&) = delete;

    // Notes the entry that `path` (a file, or a folder with or without its separator) names now,
    // which the walk has just put there; nothing when there is none.
    void Note(const std::string& path);
    // True when `path` names an entry noted, under this name or another that its file system
    // takes for it.
    bool Holds(const std::string& path) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The same services telling why they failed: 0 on success, otherwise the system's error
// number of the first failure met: an errno value on Linux, a Windows error code on Windows.
// Every other ...Error service here answers the same way.
int CopyOneFileError(const std::string& source, const std::string& target);
int CopyTreeError(const std::string& sourceFolder, const std::string& targetFolder,
                  const std::string& pattern, unsigned flags);
// With `sourceLeft`: when the copy arrived (0), why something of the source stayed (in use,
// changed or added meanwhile), 0 when the source is gone; the move still counts as done.
int MoveTreeByCopyError(const std::string& sourceFolder, const std::string& targetFolder,
                        const std::string& pattern, unsigned flags, int* sourceLeft = nullptr);
int DeleteTreeError(const std::string& folder, const std::string& pattern, unsigned flags);
int DeleteOneFileError(const std::string& path, bool clearAttributes);
int MovePathError(const std::string& source, const std::string& target);
int MovePathReplacingError(const std::string& sourceFile, const std::string& targetFile);

// True when both existing paths (links followed) lie on the same file system, so that a rename
// between them needs no copy.
bool SameFileSystem(const std::string& first, const std::string& second);

// Creates one folder (its parent must exist) after removing trailing spaces and separators.
bool CreateFolder(const std::string& path);
int CreateFolderError(const std::string& path);

// Sends one item to the recycle bin (the freedesktop trash on Linux); true only when it is
// there. Never deletes permanently instead.
bool TrashPath(const std::string& path);
int TrashPathError(const std::string& path);

// Text files read line by line as UTF-8: a line ends at LF, CR or CR LF. A byte that cannot
// begin a UTF-8 sequence reads as "?", a sequence with bad continuation bytes as U+FFFD; a
// byte-order mark is kept as U+FEFF, so every line comes back as valid UTF-8. Opening is
// exclusive: it fails while another program has the file open. Returns 0 when the file cannot be
// opened.
int OpenTextFileExclusive(const std::string& path);
// The same telling why: 0 with the file in `file`, otherwise the error (`file` is then 0).
int OpenTextFileExclusiveError(const std::string& path, int& file);
// The next line without its end; "" at the end of the file.
std::string ReadTextLine(int file);
void CloseTextFile(int file);

// The working directory with a trailing separator.
std::string WorkingDirectory();
std::string PathSeparator();

enum class KnownFolder { Documents, Pictures, Videos, Music, ProgramFiles };
// With a trailing separator; "" when the system knows no such folder.
std::string KnownFolderPath(KnownFolder folder);
// Makes KnownFolderPath answer `path` for `folder` from now on (tests); std::nullopt restores
// the system's answer.
void OverrideKnownFolder(KnownFolder folder, const std::optional<std::string>& path);

// True for a separator between path components: "/" on Linux, "\\" and "/" on Windows.
bool IsPathSeparator(char c);
// True when `path` names an item from a root (or drive) on, without the working directory's
// help, and holds nothing the system cannot take as a name (a zero byte; on Windows, text that is
// not WTF-8). Only such a path, received from outside, may be acted upon.
bool IsUsablePath(const std::string& path);
// The absolute form of an existing item's path with every link, "." and ".." resolved, without
// a trailing separator ("/" stays "/"); "" when the item does not exist.
std::string CanonicalPath(const std::string& path);
// True when the two path texts name the same place as the system compares names (byte for
// byte on Linux, ignoring case on Windows).
bool SamePathText(const std::string& first, const std::string& second);

}  // namespace platform
