// Small shared pieces of the Windows file services: attributes, identities, listings and
// the one file copy that writes aside before it takes the target's place.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files/win32/handles_win32.h"

namespace platform::win32 {

inline bool IsFolder(DWORD attributes) {
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}
// Links, junctions and mount points: never entered, so a walk cannot leave its tree or loop.
inline bool IsLink(DWORD attributes) {
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}
// Attributes that keep a file from being replaced or deleted in place.
inline constexpr DWORD kProtectingAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN;

// The item's attributes without following a link; INVALID_FILE_ATTRIBUTES when missing.
DWORD AttributesOf(const std::wstring& path);

// True when both paths name the same file or folder (links followed, hard links alike).
bool SameItem(const std::wstring& first, const std::wstring& second);

// What tells a file unchanged: which file it is, its size and its last write.
struct FileIdentity {
    DWORD volume = 0;
    DWORD indexHigh = 0;
    DWORD indexLow = 0;
    ULONGLONG size = 0;
    ULONGLONG lastWrite = 0;
    bool operator==(const FileIdentity&) const = default;
};
// The identity of the item itself (a link is not followed); false when it cannot be opened.
bool IdentityOf(const std::wstring& path, FileIdentity& identity);

// True when `folder` is `ancestor` or lies below it, also when links lead there.
bool IsSameOrInside(const std::wstring& folder, const std::wstring& ancestor);

// A fresh, unpredictable name for temporary entries next to their final place.
std::wstring TemporaryName(const wchar_t* purpose);

struct FolderEntry {
    std::wstring name;
    DWORD attributes;
    ULONGLONG size;
    FILETIME lastWrite;
};
// The whole listing of a folder, "." and ".." left out; false when it cannot be read. Taken
// in full before anything is written, so that a copy cannot feed on its own output.
// `answered`, when given, grows with each entry the system hands over.
bool ListFolder(const std::wstring& folder, std::vector<FolderEntry>& entries,
                std::atomic<std::uint64_t>* answered = nullptr);

// The tree walks' match of a file name: platform::NamePattern's rules, the same as the file
// list's, over the system's own names.
bool MatchesPattern(const std::wstring& name, const std::wstring& pattern);

enum CopyOption : unsigned {
    kCopyReplaceProtected = 1u << 0,  // a read-only or hidden target is replaced all the same
    kCopyNeverReplace = 1u << 1,      // an existing target makes the copy fail
    kCopyFlush = 1u << 2,             // the copy is on the disk before it takes its place
    kCopyLinkItself = 1u << 3,        // a link is copied as a link, not what it points to
};

// Copies the file `source` to `target`, keeping attributes and times. The copy is written
// aside under a temporary name and takes the target's place only once complete, so a failed
// copy leaves the old target intact and no file behind. Returns 0 or a Windows error code.
DWORD CopyFileAside(const std::wstring& source, const std::wstring& target, unsigned options);

// What refuses a move of `from` (with these attributes) to `to` before anything is tried: a
// volume's root, and with `replace` a folder, a read-only file or the source itself at the
// target. 0 when nothing does.
DWORD MoveRefusal(const std::wstring& from, DWORD attributes, const std::wstring& to, bool replace);
// The refusals, then the rename: 0, the error, or ERROR_NOT_SAME_DEVICE when the target lies on
// another volume.
DWORD RenameForMove(const std::wstring& from, DWORD attributes, const std::wstring& to,
                    bool replace);

// A file's move to another volume: a complete copy, flushed, takes the target's place (never
// replacing one without `replace`), and only then does the source go; when it cannot, the copy
// goes again. 0 or the first Windows error met.
DWORD MoveFileAcross(const std::wstring& from, DWORD attributes, const std::wstring& to,
                     bool replace);

// Puts the written data of the file on the disk (FlushFileBuffers). A read-only file cannot be
// opened for writing, so its attribute is lifted for the flush and put back.
bool FlushToDisk(const std::wstring& path);

// Deletes a file, clearing its attributes first when `clearAttributes`; a read-only file stays
// otherwise, and so does one reached through a link the system hides (hidden_links.h), whose
// target would go instead. Returns 0 or a Windows error code.
DWORD DeleteFileClearing(const std::wstring& path, bool clearAttributes);
// As above, for a caller that has just read the item's attributes.
DWORD DeleteFileClearing(const std::wstring& path, DWORD attributes, bool clearAttributes);

}  // namespace platform::win32
