// The restore's and the verified copies' file services on Windows: listings with sizes and
// times, live items sent to the recycle bin without the shell's questions and never deleted
// instead (renamed beside themselves where the volume has no bin or the bin refuses them), and
// one file copied into place, flushed and, where asked, read back unbuffered and compared
// before it takes its name.
#include <windows.h>
// shellapi.h needs the types of windows.h.
#include <shellapi.h>

#include <memory>

#include "platform/files.h"
#include "platform/files/content_hasher.h"
#include "platform/files/numbered_name.h"
#include "platform/files/win32/guarded_recycle_win32.h"
#include "platform/files/win32/win32_files.h"
#include "platform/files/win32/win32_paths.h"
#include "platform/restore_files.h"

namespace platform {
namespace {

using win32::UniqueHandle;

// FILETIME counts 100-nanosecond steps from 1601-01-01.
constexpr ULONGLONG kFileTimeAt1970 = 116444736000000000ULL;
constexpr DWORD kChunk = 1 << 20;
// Unbuffered reads want sector-aligned buffers and lengths; a page covers every sector size.
constexpr DWORD kReadBackSize = 4 << 20;

std::int64_t Nanoseconds(const FILETIME& time) {
    const ULONGLONG steps = (ULONGLONG(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    return (static_cast<std::int64_t>(steps) - static_cast<std::int64_t>(kFileTimeAt1970)) * 100;
}

EntryKind KindOf(DWORD attributes) {
    if (win32::IsLink(attributes)) {
        return EntryKind::Link;
    }
    return win32::IsFolder(attributes) ? EntryKind::Folder : EntryKind::File;
}

bool StillAsExpected(const EntryFacts& now, const EntryFacts& expected) {
    if (now.kind != expected.kind) {
        return false;
    }
    return now.kind == EntryKind::Folder ||
           (now.size == expected.size && now.modified == expected.modified);
}

// Whether the item can go out of the way at all, before anything is tried: opened for removal
// while letting others read, write and remove it, as a rename needs. A document another program
// holds open without letting it be removed (a word processor's) fails with a sharing violation,
// "in use", and stays as it is; the bin or the shell is never asked about it.
DWORD CheckMovable(const std::wstring& path) {
    const UniqueHandle item(CreateFileW(
        path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return item.Valid() ? 0 : GetLastError();
}

DWORD RenameAside(const std::wstring& path, const std::string& name, bool folder,
                  std::string& given) {
    const std::wstring parent = win32::ParentOf(path);
    for (int number = 1; number <= kMaxNumberedNames; ++number) {
        const std::string candidate = NumberedName(name, folder, number);
        const std::wstring to = win32::Join(parent, win32::WidePath(candidate));
        if (MoveFileExW(path.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) {
            given = candidate;
            return 0;
        }
        const DWORD error = GetLastError();
        if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) {
            return error;
        }
    }
    return ERROR_FILE_EXISTS;
}

void RemoveTemporary(const std::wstring& path) {
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(path.c_str());
}

DWORD WriteAll(HANDLE out, const char* data, DWORD size) {
    while (size > 0) {
        DWORD written = 0;
        if (!WriteFile(out, data, size, &written, nullptr)) {
            return GetLastError();
        }
        data += written;
        size -= written;
    }
    return 0;
}

// The source's bytes into the new file `temporary`, hashed on the way, with its times; flushed.
DWORD CopyHashing(const std::wstring& source, const std::wstring& temporary, ContentHash& hash) {
    UniqueHandle in(CreateFileW(source.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!in.Valid()) {
        return GetLastError();
    }
    UniqueHandle out(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!out.Valid()) {
        return GetLastError();
    }
    thread_local std::unique_ptr<char[]> buffer(new char[kChunk]);
    ContentHasher hasher;
    for (;;) {
        DWORD count = 0;
        if (!ReadFile(in.Get(), buffer.get(), kChunk, &count, nullptr)) {
            return GetLastError();
        }
        if (count == 0) {
            break;
        }
        hasher.Update(buffer.get(), count);
        if (const DWORD error = WriteAll(out.Get(), buffer.get(), count)) {
            return error;
        }
    }
    hash = hasher.Digest();
    FILETIME created, accessed, written;
    if (!GetFileTime(in.Get(), &created, &accessed, &written) ||
        !SetFileTime(out.Get(), &created, &accessed, &written) || !FlushFileBuffers(out.Get())) {
        return GetLastError();
    }
    return 0;
}

// A plain copy (the system's own, which keeps times and attributes) under `temporary`, flushed.
DWORD CopyPlain(const std::wstring& source, const std::wstring& temporary, bool link) {
    const DWORD flags = COPY_FILE_FAIL_IF_EXISTS | (link ? COPY_FILE_COPY_SYMLINK : 0);
    if (!CopyFileExW(source.c_str(), temporary.c_str(), nullptr, nullptr, nullptr, flags)) {
        return GetLastError();
    }
    if (link) {
        return 0;
    }
    // A read-only copy cannot be opened for writing: its attribute is lifted for the flush.
    const DWORD attributes = win32::AttributesOf(temporary);
    SetFileAttributesW(temporary.c_str(), FILE_ATTRIBUTE_NORMAL);
    UniqueHandle file(
        CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    const bool flushed = file.Valid() && FlushFileBuffers(file.Get());
    const DWORD error = flushed ? 0 : GetLastError();
    file.Reset();
    SetFileAttributesW(temporary.c_str(), attributes);
    return error;
}

// The hash of the file as the device holds it: read without the system's cache.
DWORD HashUnbuffered(const std::wstring& path, ContentHash& hash) {
    UniqueHandle in(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_FLAG_NO_BUFFERING | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!in.Valid()) {
        return GetLastError();
    }
    struct Free {
        void operator()(void* memory) const { VirtualFree(memory, 0, MEM_RELEASE); }
    };
    std::unique_ptr<void, Free> buffer(
        VirtualAlloc(nullptr, kReadBackSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    if (!buffer) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    ContentHasher hasher;
    for (;;) {
        DWORD count = 0;
        if (!ReadFile(in.Get(), buffer.get(), kReadBackSize, &count, nullptr)) {
            return GetLastError();
        }
        if (count == 0) {
            break;
        }
        hasher.Update(buffer.get(), count);
    }
    hash = hasher.Digest();
    return 0;
}

DWORD CheckReplaceable(const std::wstring& source, const std::wstring& target, DWORD existing) {
    if (win32::IsFolder(existing) && !win32::IsLink(existing)) {
        return ERROR_ACCESS_DENIED;
    }
    if (existing & FILE_ATTRIBUTE_READONLY) {
        return ERROR_ACCESS_DENIED;
    }
    return win32::SameItem(source, target) ? ERROR_INVALID_PARAMETER : 0;
}

DWORD Place(const PlaceCopyRequest& request, PlaceCopyResult& result) {
    const std::wstring source = win32::ExtendedPath(request.source);
    const std::wstring target = win32::ExtendedPath(request.target);
    if (source.empty() || target.empty()) {
        return ERROR_INVALID_NAME;
    }
    const DWORD sourceAttributes = win32::AttributesOf(source);
    if (sourceAttributes == INVALID_FILE_ATTRIBUTES) {
        return GetLastError();
    }
    const bool link = win32::IsLink(sourceAttributes);
    if (win32::IsFolder(sourceAttributes) && !link) {
        return ERROR_ACCESS_DENIED;
    }
    const DWORD existing = win32::AttributesOf(target);
    if (existing != INVALID_FILE_ATTRIBUTES && !request.moveAway) {
        if (!request.replace) {
            return ERROR_FILE_EXISTS;
        }
        if (const DWORD error = CheckReplaceable(source, target, existing)) {
            return error;
        }
    }
    const std::wstring folder = win32::ParentOf(target);
    std::wstring temporary;
    DWORD error = ERROR_FILE_EXISTS;
    for (int attempt = 0;
         attempt < 16 && (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS); ++attempt) {
        temporary = win32::Join(folder, win32::TemporaryName(L"copy"));
        error = request.verify && !link ? CopyHashing(source, temporary, result.hash)
                                        : CopyPlain(source, temporary, link);
        if (error != 0 && error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
            RemoveTemporary(temporary);
        }
    }
    if (error != 0) {
        return error;
    }
    if (request.verify && !link) {
        if (request.beforeReadBack) {
            WIN32_FILE_ATTRIBUTE_DATA data{};
            GetFileAttributesExW(temporary.c_str(), GetFileExInfoStandard, &data);
            const std::int64_t size =
                (std::int64_t(data.nFileSizeHigh) << 32) | std::int64_t(data.nFileSizeLow);
            request.beforeReadBack(win32::Utf8(win32::PlainPath(temporary)), 0, size);
        }
        ContentHash onDevice;
        if (const DWORD readError = HashUnbuffered(temporary, onDevice)) {
            RemoveTemporary(temporary);
            return readError;
        }
        if (!(onDevice == result.hash)) {
            RemoveTemporary(temporary);
            result.differs = true;
            return ERROR_CRC;
        }
        // The source's attributes come last: a read-only copy could not have been flushed.
        SetFileAttributesW(temporary.c_str(), sourceAttributes & ~FILE_ATTRIBUTE_REPARSE_POINT);
    }
    if (request.moveAway) {
        const MoveAwayResult away =
            MoveOutOfTheWay(request.awayPath.empty() ? request.target : request.awayPath,
                            request.expected, request.setAsideName);
        result.fate = away.fate;
        result.setAsideAs = away.setAsideAs;
        if (away.error != 0 && away.error != ERROR_FILE_NOT_FOUND &&
            away.error != ERROR_PATH_NOT_FOUND) {
            RemoveTemporary(temporary);
            return static_cast<DWORD>(away.error);
        }
    }
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (request.replace ? MOVEFILE_REPLACE_EXISTING : 0);
    if (!MoveFileExW(temporary.c_str(), target.c_str(), flags)) {
        const DWORD moveError = GetLastError();
        RemoveTemporary(temporary);
        return moveError;
    }
    return 0;
}

}  // namespace

int ListFolderFacts(const std::string& folder, std::vector<EntryFacts>& entries) {
    entries.clear();
    std::vector<win32::FolderEntry> listing;
    if (!win32::ListFolder(win32::ExtendedPath(folder), listing)) {
        return static_cast<int>(GetLastError());
    }
    entries.reserve(listing.size());
    for (const win32::FolderEntry& entry : listing) {
        EntryFacts facts;
        facts.name = win32::Utf8(entry.name);
        facts.kind = KindOf(entry.attributes);
        facts.size = facts.kind == EntryKind::Folder ? 0 : static_cast<std::int64_t>(entry.size);
        facts.modified = Nanoseconds(entry.lastWrite);
        entries.push_back(std::move(facts));
    }
    return 0;
}

// The listing gives every entry's facts at once.
int ListFolderKinds(const std::string& folder, std::vector<EntryFacts>& entries) {
    return ListFolderFacts(folder, entries);
}

int ItemFacts(const std::string& path, EntryFacts& facts) {
    const std::wstring wide = win32::ExtendedPath(path);
    if (wide.empty()) {
        return ERROR_INVALID_NAME;
    }
    // The listing's own record gives the name as the folder spells it (its case).
    WIN32_FIND_DATAW found;
    const HANDLE search =
        FindFirstFileExW(wide.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        return static_cast<int>(GetLastError());
    }
    FindClose(search);
    facts.name = win32::Utf8(found.cFileName);
    facts.kind = KindOf(found.dwFileAttributes);
    facts.size = facts.kind == EntryKind::Folder
                     ? 0
                     : static_cast<std::int64_t>((ULONGLONG(found.nFileSizeHigh) << 32) |
                                                 found.nFileSizeLow);
    facts.modified = Nanoseconds(found.ftLastWriteTime);
    return 0;
}

MoveAwayResult MoveOutOfTheWay(const std::string& path, const EntryFacts& expected,
                               const std::string& setAsideName) {
    MoveAwayResult result;
    EntryFacts now;
    if (const int error = ItemFacts(path, now)) {
        result.error = error;
        return result;
    }
    if (!StillAsExpected(now, expected)) {
        result.error = ERROR_FILE_INVALID;
        return result;
    }
    const std::wstring wide = win32::ExtendedPath(path);
    if (const DWORD error = CheckMovable(wide)) {
        result.error = static_cast<int>(error);
        return result;
    }
    // Only what the shell says the bin holds counts as recycled; whatever it refused (a delete
    // for good, or no such operation at all, as under Wine) is still here and is set aside.
    if (VolumeHasRecycleBin(path) && win32::RecycleOnly(win32::PlainPath(wide)) == 0 &&
        win32::AttributesOf(wide) == INVALID_FILE_ATTRIBUTES) {
        result.fate = LiveFate::Recycled;
        return result;
    }
    result.error = static_cast<int>(
        RenameAside(wide, setAsideName, now.kind == EntryKind::Folder, result.setAsideAs));
    if (result.error == 0) {
        result.fate = LiveFate::SetAside;
    }
    return result;
}

PlaceCopyResult PlaceCopy(const PlaceCopyRequest& request) {
    PlaceCopyResult result;
    result.error = static_cast<int>(Place(request, result));
    return result;
}

// Paths are opened afresh for each copy here: nothing is kept open between them.
struct CopyPlacer::OpenFolders {};

CopyPlacer::CopyPlacer() = default;
CopyPlacer::~CopyPlacer() = default;

PlaceCopyResult CopyPlacer::Place(const PlaceCopyRequest& request) {
    return PlaceCopy(request);
}

bool VolumeHasRecycleBin(const std::string& folder) {
    const std::wstring wide = win32::PlainPath(win32::ExtendedPath(folder));
    wchar_t root[MAX_PATH + 1] = {};
    if (!GetVolumePathNameW(wide.c_str(), root, MAX_PATH)) {
        return false;
    }
    // Removable drives, shares, optical drives and RAM disks have no bin: the shell deletes
    // there for good.
    if (GetDriveTypeW(root) != DRIVE_FIXED) {
        return false;
    }
    SHQUERYRBINFO info{};
    info.cbSize = sizeof info;
    return SUCCEEDED(SHQueryRecycleBinW(root, &info));
}

int FlushVolume(const std::string&) {
    // Each copy was flushed on its own before it took its place: a whole volume can only be
    // flushed with an administrator's rights.
    return 0;
}

FailureCause CauseOf(int error) {
    switch (static_cast<DWORD>(error)) {
        case ERROR_FILE_INVALID:
            return FailureCause::Changed;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return FailureCause::DiskFull;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return FailureCause::InUse;
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
            return FailureCause::Denied;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return FailureCause::Exists;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return FailureCause::Missing;
        default:
            return FailureCause::Other;
    }
}

}  // namespace platform
