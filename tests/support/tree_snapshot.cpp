/*
 * Turns a folder into a map from relative path to a one-line description, and edits such maps so
 * that a test can state the result it expects. Take walks the folder through the recursive
 * TakeInto, which has each entry described; the content of files goes through ReadAll and
 * ContentText. The Windows and POSIX halves define the same outer functions, and only one of them
 * is compiled. CopyBranch and RemoveBranch change the map alone, not the disk.
 */
#include "support/tree_snapshot.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include "platform/files/wtf8.h"
#else
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace testing_support {
namespace {

// Small content as it is, large content by its size and a hash, so that a failed comparison
// stays readable.
std::string ContentText(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    // 64 bytes still come out in full, as 128 digits; from 65 bytes on the text is the size and
    // the hash.
    if (bytes.size() > 64) {
        std::uint64_t hash = 14695981039346656037ull;
        for (const unsigned char byte : bytes) {
            // The multiplication is meant to wrap at 64 bits, which unsigned arithmetic defines.
            hash = (hash ^ byte) * 1099511628211ull;
        }
        char digest[64];
        std::snprintf(digest, sizeof digest, "%zu bytes, hash %016llx", bytes.size(),
                      static_cast<unsigned long long>(hash));
        return digest;
    }
    std::string hex;
    for (const unsigned char byte : bytes) {
        // The byte 0xC3 gives 12 and 3, so "c3". It must be unsigned: a negative char would index
        // before the array.
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    return hex;
}

// The added "/" keeps siblings apart: "docs" covers "docs" and "docs/a", but not "docs2".
bool InBranch(const std::string& path, const std::string& from) {
    return path == from || path.starts_with(from + "/");
}

#ifdef _WIN32

std::wstring Wide(const std::string& path) {
    return platform::wtf8::ToWide(path);
}

std::string ReadAll(const std::wstring& path) {
    // Sharing everything lets the file open even while another handle has it open for writing,
    // provided that handle shares reading.
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return "<unreadable>";
    }
    std::string content;
    std::vector<char> buffer(65536);
    DWORD got = 0;
    // At the end of the file ReadFile succeeds with no bytes, hence the second test.
    while (ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) &&
           got > 0) {
        content.append(buffer.data(), got);
    }
    CloseHandle(file);
    return content;
}

std::string DescribeWide(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return "missing";
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        return "dir";
    }
    std::string flags;
    // A read-only file that is not hidden gives "R-", so the two places keep their meaning.
    flags += (attributes & FILE_ATTRIBUTE_READONLY) ? 'R' : '-';
    flags += (attributes & FILE_ATTRIBUTE_HIDDEN) ? 'H' : '-';
    return "file " + flags + " " + ContentText(ReadAll(path));
}

// `prefix` is empty or ends in "/", so that prefix and name join into the key. A folder that
// cannot be listed adds nothing.
void TakeInto(Snapshot& snapshot, const std::wstring& folder, const std::string& prefix) {
    WIN32_FIND_DATAW data;
    const HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) {
        return;
    }
    // FindFirstFileW has already filled in the first entry, so it is handled before the next is
    // asked for.
    do {
        const std::wstring name = data.cFileName;
        // Following these two would lead back to this folder or its parent without end.
        if (name == L"." || name == L"..") {
            continue;
        }
        const std::string relative = prefix + platform::wtf8::FromWide(name);
        const std::wstring path = folder + L"\\" + name;
        snapshot[relative] = DescribeWide(path);
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            TakeInto(snapshot, path, relative + "/");
        }
    } while (FindNextFileW(find, &data));
    FindClose(find);
}

#else

std::string ReadAll(const std::string& path) {
    std::string content;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return "<unreadable>";
    }
    std::vector<char> buffer(65536);
    while (const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file)) {
        content.append(buffer.data(), got);
    }
    std::fclose(file);
    return content;
}

void TakeInto(Snapshot& snapshot, const std::string& folder, const std::string& prefix) {
    DIR* listing = opendir(folder.c_str());
    if (listing == nullptr) {
        return;
    }
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        const std::string path = folder + "/" + name;
        snapshot[prefix + name] = Describe(path);
        struct stat st;
        // lstat looks at the link itself, so a link to a folder is not entered; one pointing
        // upwards would otherwise make the walk go round.
        if (lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            TakeInto(snapshot, path, prefix + name + "/");
        }
    }
    closedir(listing);
}

#endif

}  // namespace

#ifdef _WIN32

std::string Describe(const std::string& path) {
    return DescribeWide(Wide(path));
}

Snapshot Take(const std::string& root) {
    Snapshot snapshot;
    std::wstring folder = Wide(root);
    // TakeInto adds its own separator, so trailing ones go first.
    while (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/')) {
        folder.pop_back();
    }
    TakeInto(snapshot, folder, "");
    return snapshot;
}

#else

std::string Describe(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) {
        return "missing";
    }
    char mode[16];
    // Drops the file type and keeps the permission, set-id and sticky bits: 0100644 gives "644".
    std::snprintf(mode, sizeof mode, "%o", static_cast<unsigned>(st.st_mode & 07777));
    if (S_ISLNK(st.st_mode)) {
        std::vector<char> target(4096);
        const ssize_t length = readlink(path.c_str(), target.data(), target.size());
        // readlink writes no terminating null, so its length is what bounds the target; a failure
        // leaves the target empty.
        return "link " + std::string(target.data(), length < 0 ? 0 : std::size_t(length));
    }
    if (S_ISDIR(st.st_mode)) {
        return std::string("dir ") + mode;
    }
    if (!S_ISREG(st.st_mode)) {
        return std::string("special ") + mode;  // a fifo, never opened: it would wait for a writer
    }
    return std::string("file ") + mode + " " + ContentText(ReadAll(path));
}

Snapshot Take(const std::string& root) {
    Snapshot snapshot;
    std::string folder = root;
    // Stops at one character so that the root "/" is not reduced to nothing; "a//" becomes "a".
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    TakeInto(snapshot, folder, "");
    return snapshot;
}

#endif

// From "a" to "b", the entry "a" becomes "b" and "a/x" becomes "b/x". Entries already at those
// paths are overwritten, others under `to` stay. The copies are gathered apart, since adding while
// iterating could visit them again when `to` lies inside `from`.
void CopyBranch(Snapshot& snapshot, const std::string& from, const std::string& to) {
    Snapshot added;
    for (const auto& [path, description] : snapshot) {
        if (InBranch(path, from)) {
            added[to + path.substr(from.size())] = description;
        }
    }
    for (const auto& [path, description] : added) {
        snapshot[path] = description;
    }
}

// Walks the whole map because a branch need not be contiguous: "a-b" sorts between "a" and "a/x".
// erase returns the next entry, which keeps the iterator valid.
void RemoveBranch(Snapshot& snapshot, const std::string& from) {
    for (auto it = snapshot.begin(); it != snapshot.end();) {
        it = InBranch(it->first, from) ? snapshot.erase(it) : ++it;
    }
}

// With seed 'a' the bytes run 'a', 'h', 'o'. As 7 and 256 share no factor, a value comes back only
// after 256 bytes. `size` must not be negative.
std::string Bytes(int size, char seed) {
    std::string data(static_cast<std::size_t>(size), '\0');
    for (int i = 0; i < size; ++i) {
        data[static_cast<std::size_t>(i)] = static_cast<char>(seed + i * 7);
    }
    return data;
}

}  // namespace testing_support
