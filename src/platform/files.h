// File and folder services. Every folder path taken or returned ends with the separator unless
// said otherwise. Failures are reported through the result only.
#pragma once

#include <QString>

namespace platform {

// PathKind results.
inline constexpr long long kPathMissing = -1;  // also for ""
inline constexpr long long kPathFolder = -2;   // a trailing separator is ignored

// Flags of CopyTree and DeleteTree.
inline constexpr unsigned kTreeRecurse = 1u << 0;
inline constexpr unsigned kTreeClearAttributes = 1u << 1;

// -1 missing, -2 folder, otherwise the file's size in bytes.
long long PathKind(const QString& path);

// Copies one file, replacing an existing target; fails when the target is read-only or a
// folder, and when source and target are the same file. The old target stays intact when the
// copy fails; permissions and modification time are kept.
bool CopyOneFile(const QString& source, const QString& target);

// Creates `targetFolder` when missing (one level), copies the files of `sourceFolder` that
// match `pattern` into it, replacing existing ones (clearing their read-only attribute with
// kTreeClearAttributes), and with kTreeRecurse every subfolder the same way. Goes on after a
// failed file; true only when everything was copied. Fails at once, copying nothing, when the
// source cannot be listed or the target cannot be created. Links are copied as links.
bool CopyTree(const QString& sourceFolder, const QString& targetFolder, const QString& pattern,
              unsigned flags);

// Deletes the matching files of the folder (and with kTreeRecurse of its subfolders), removes
// the emptied subfolders and the folder itself. Links are deleted as links, never followed.
// True when the folder itself was removed.
bool DeleteTree(const QString& folder, const QString& pattern, unsigned flags);

// Deletes one file (with `clearAttributes`, after clearing its read-only attribute).
bool DeleteOneFile(const QString& path, bool clearAttributes);

// Renames or moves a file or folder, also to another volume; never replaces an existing
// target. A target ending with the separator names that folder itself. Across volumes the
// source is removed only after a complete, checked copy is in place.
bool MovePath(const QString& source, const QString& target);
// As MovePath, but an existing target file is replaced.
bool MovePathReplacing(const QString& sourceFile, const QString& targetFile);

// True when both existing paths (links followed) lie on the same file system, so that a rename
// between them needs no copy.
bool SameFileSystem(const QString& first, const QString& second);

// Creates one folder (its parent must exist) after removing trailing spaces and separators.
bool CreateFolder(const QString& path);

// Sends one item to the recycle bin (the freedesktop trash on Linux); true only when it is
// there. Never deletes permanently instead.
bool TrashPath(const QString& path);

// Text files read line by line as UTF-8: a line ends at LF, CR or CR LF. A byte that cannot
// begin a UTF-8 sequence reads as "?", a sequence with bad continuation bytes as U+FFFD; a
// byte-order mark is kept as U+FEFF. Opening is exclusive: it fails while another program has
// the file open. Returns 0 when the file cannot be opened.
int OpenTextFileExclusive(const QString& path);
// The next line without its end; "" at the end of the file.
QString ReadTextLine(int file);
void CloseTextFile(int file);

// The working directory with a trailing separator.
QString WorkingDirectory();
QString PathSeparator();

enum class KnownFolder { Documents, Pictures, Videos, Music, ProgramFiles };
// With a trailing separator; "" when the system knows no such folder.
QString KnownFolderPath(KnownFolder folder);
// Makes KnownFolderPath answer `path` for `folder` from now on (tests); an unset QString()
// restores the system's answer.
void OverrideKnownFolder(KnownFolder folder, const QString& path);

}  // namespace platform
