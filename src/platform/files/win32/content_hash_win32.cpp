/*
 * Feeds a file's bytes block by block from one handle into a ContentHasher. Each failure returns
 * no hash and, where the caller gave a place for it, the Windows error code; success stores 0
 * there. Since writers are not shut out, the hash covers what each read found, not a snapshot.
 */
#include "platform/content_hash.h"

#include <memory>

#include "platform/files/content_hasher.h"
#include "platform/files/win32/win32_files.h"
#include "platform/files/win32/win32_paths.h"

namespace platform {
namespace {

constexpr DWORD kReadSize = 256 * 1024;

std::optional<ContentHash> Failed(DWORD error, int* out) {
    if (out != nullptr) {
        *out = static_cast<int>(error);
    }
    return std::nullopt;
}

}  // namespace

std::optional<ContentHash> HashFileContent(const std::string& path, int* error) {
    const std::wstring wide = win32::ExtendedPath(path);
    if (wide.empty()) {
        return Failed(ERROR_INVALID_NAME, error);
    }
    // Others may go on reading, writing or renaming it, as they can while Explorer copies it.
    win32::UniqueHandle in(CreateFileW(wide.c_str(), GENERIC_READ,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!in.Valid()) {
        // The code is fetched before the return closes any handle, which could change it.
        return Failed(GetLastError(), error);
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(in.Get(), &info)) {
        return Failed(GetLastError(), error);
    }
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        return Failed(ERROR_ACCESS_DENIED, error);
    }
    // Kept for the thread's lifetime, so a run of small files does not allocate 256 KiB for each.
    thread_local std::unique_ptr<char[]> buffer(new char[kReadSize]);
    ContentHasher hasher;
    for (;;) {
        DWORD count = 0;
        if (!ReadFile(in.Get(), buffer.get(), kReadSize, &count, nullptr)) {
            return Failed(GetLastError(), error);
        }
        // A successful read of 0 bytes marks the end; an empty file arrives here at once.
        if (count == 0) {
            break;
        }
        hasher.Update(buffer.get(), count);
    }
    if (error != nullptr) {
        *error = 0;
    }
    return hasher.Digest();
}

}  // namespace platform
