/*
 * Builds a scratch folder tree on disk, describes it as a sorted map from relative path to
 * description, and deletes it again. WinTree turns relative paths into full ones under root_, and
 * its destructor removes that root. Take walks a folder into a Snapshot, while CopyBranch and
 * RemoveBranch edit such a map without touching the disk, so an expected state can be compared
 * with a real one. Paths are UTF-8 with "/" in snapshots and wide with "\" for system calls.
 */
#include "win32/support/win_tree.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/files/wtf8.h"

namespace win_test {
namespace {

std::wstring Native(const std::string& path) {
    std::wstring wide = ToWide(path);
    std::replace(wide.begin(), wide.end(), L'/', L'\\');
    return wide;
}

void MakeFolders(const std::wstring& path) {
    // The search starts at index 3 to step over a drive prefix such as "C:\". For C:\a\b the loop
    // creates C:\a and the call after it creates C:\a\b. A folder that already exists makes its
    // call fail, which is harmless here.
    for (std::size_t at = path.find(L'\\', 3); at != std::wstring::npos;
         at = path.find(L'\\', at + 1)) {
        CreateDirectoryW(path.substr(0, at).c_str(), nullptr);
    }
    CreateDirectoryW(path.c_str(), nullptr);
}

std::string Flags(DWORD attributes) {
    std::string flags;
    flags += (attributes & FILE_ATTRIBUTE_READONLY) ? 'R' : '-';
    flags += (attributes & FILE_ATTRIBUTE_HIDDEN) ? 'H' : '-';
    return flags;
}

// Small content as it is, large content by its size and a hash, so that a failed comparison
// stays readable.
std::string Hex(const std::string& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    if (bytes.size() > 64) {
        std::uint64_t hash = 14695981039346656037ull;
        // The bytes are taken as unsigned, so values from 128 up are not sign-extended into the
        // hash. The multiplication wraps modulo 2^64.
        for (unsigned char byte : bytes) {
            hash = (hash ^ byte) * 1099511628211ull;
        }
        char digest[64];
        std::snprintf(digest, sizeof digest, "%zu bytes, hash %016llx", bytes.size(),
                      static_cast<unsigned long long>(hash));
        return digest;
    }
    for (unsigned char byte : bytes) {
        // The high half of the byte comes first: 0x4f gives "4f". At the limit of 64 bytes this
        // makes 128 digits.
        out += kDigits[byte >> 4];
        out += kDigits[byte & 15];
    }
    return out;
}

std::string ReadAll(const std::wstring& path) {
    // Sharing read, write and delete lets the file be read while another handle is still open on
    // it.
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return "<unreadable>";
    }
    std::string content;
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        content.append(buffer, got);
    }
    CloseHandle(file);
    return content;
}

void Walk(const std::wstring& folder, const std::string& prefix, Snapshot& snapshot) {
    WIN32_FIND_DATAW data;
    const HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..") {
            continue;
        }
        // Keys carry the path from the walk's root: for "a" holding "b.txt", the entries are "a"
        // and "a/b.txt".
        const std::string relative = prefix + ToUtf8(name);
        const std::wstring path = folder + L"\\" + name;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            snapshot[relative] = "dir";
            Walk(path, relative + "/", snapshot);
        } else {
            snapshot[relative] = "file " + Flags(data.dwFileAttributes) + " " + Hex(ReadAll(path));
        }
    } while (FindNextFileW(find, &data));
    FindClose(find);
}

std::string FreshFolder(const std::wstring& parent) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        wchar_t name[64];
        // The counter advances on each attempt, so a retry gets a different name even within the
        // same clock tick.
        std::swprintf(name, 64, L"kv-test-%lu-%u-%u", GetCurrentProcessId(), GetTickCount(),
                      counter++);
        const std::wstring path = parent + name;
        if (CreateDirectoryW(path.c_str(), nullptr)) {
            return ToUtf8(path) + "\\";
        }
    }
    // An empty result leaves root_ empty, which the destructor takes as nothing to remove.
    return {};
}

}  // namespace

std::wstring ToWide(const std::string& text) {
    return platform::wtf8::ToWide(text);
}

std::string ToUtf8(const std::wstring& text) {
    return platform::wtf8::FromWide(text);
}

WinTree::WinTree() {
    wchar_t temp[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
    root_ = FreshFolder(std::wstring(temp, length));
}

WinTree::WinTree(const std::string& parent) : root_(FreshFolder(ToWide(parent))) {}

WinTree::~WinTree() {
    if (!root_.empty()) {
        // The trailing "\" is dropped because RemoveTree adds its own separator before each
        // child's name.
        RemoveTree(Native(root_.substr(0, root_.size() - 1)));
    }
}

std::string WinTree::Path(const std::string& relative) const {
    std::string path = root_ + relative;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

std::string WinTree::MakeFile(const std::string& relative, const std::string& content) {
    const std::string path = Path(relative);
    const std::wstring wide = Native(path);
    // The parent folders must exist first, since CreateFileW does not create them. CREATE_ALWAYS
    // then replaces the content of a file already there.
    MakeFolders(wide.substr(0, wide.find_last_of(L'\\')));
    const HANDLE file =
        CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
        CloseHandle(file);
    }
    return path;
}

std::string WinTree::MakeDir(const std::string& relative) {
    std::string path = Path(relative);
    // Stripped so that "a/b" and "a/b/" both return a path with exactly one "\" at the end.
    if (!path.empty() && path.back() == '\\') {
        path.pop_back();
    }
    MakeFolders(Native(path));
    return path + "\\";
}

std::string WinTree::Read(const std::string& relative) const {
    return ReadAll(Native(Path(relative)));
}

bool WinTree::Exists(const std::string& relative) const {
    return GetFileAttributesW(Native(Path(relative)).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void WinTree::SetAttributes(const std::string& relative, DWORD attributes) {
    SetFileAttributesW(Native(Path(relative)).c_str(), attributes);
}

Snapshot Take(const std::string& root) {
    Snapshot snapshot;
    std::wstring folder = Native(root);
    // Walk puts "\" between the folder and each name, so a trailing one is removed first.
    if (!folder.empty() && folder.back() == L'\\') {
        folder.pop_back();
    }
    Walk(folder, "", snapshot);
    return snapshot;
}

// Copies are gathered in a separate map, because inserting while iterating could visit the new
// entries when `to` lies under `from`. With from "a" and to "b", "a/x" becomes "b/x"; "ab" is left
// out, as it is neither "a" nor starts with "a/". Entries already at a target path are
// overwritten.
void CopyBranch(Snapshot& snapshot, const std::string& from, const std::string& to) {
    Snapshot added;
    for (const auto& [path, description] : snapshot) {
        if (path == from || path.starts_with(from + "/")) {
            added[to + path.substr(from.size())] = description;
        }
    }
    for (const auto& [path, description] : added) {
        snapshot[path] = description;
    }
}

void RemoveBranch(Snapshot& snapshot, const std::string& from) {
    for (auto it = snapshot.begin(); it != snapshot.end();) {
        // erase returns the next iterator; the erased one must not be incremented.
        it = it->first == from || it->first.starts_with(from + "/") ? snapshot.erase(it) : ++it;
    }
}

void RemoveTree(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return;
    }
    // A read-only attribute would make the deletion fail, so it is cleared first.
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        DeleteFileW(path.c_str());
        return;
    }
    // A folder that is a reparse point, such as a junction, is removed as a link: its children
    // belong to the target and must stay.
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        std::vector<std::wstring> names;
        WIN32_FIND_DATAW data;
        const HANDLE find = FindFirstFileW((path + L"\\*").c_str(), &data);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring name = data.cFileName;
                if (name != L"." && name != L"..") {
                    names.push_back(name);
                }
            } while (FindNextFileW(find, &data));
            FindClose(find);
        }
        // Children go after the search handle is closed, and before the folder itself, which can
        // only be removed when empty.
        for (const std::wstring& name : names) {
            RemoveTree(path + L"\\" + name);
        }
    }
    RemoveDirectoryW(path.c_str());
}

}  // namespace win_test
