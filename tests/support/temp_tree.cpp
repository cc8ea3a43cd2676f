/*
 * Makes a folder with a random name, lets a test fill and inspect it by relative paths, and
 * deletes it with its contents when the object goes. The root string ties this together: Path()
 * appends to it, the file methods go through Path(), and an empty root tells the destructor that
 * there is nothing to remove. Native() and FromNative() convert between the program's strings and
 * std::filesystem.
 */
#include "support/temp_tree.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace testing_support {
namespace fs = std::filesystem;

namespace {

// The program's paths are the system's bytes on Linux and UTF-8 on Windows, where "\\" is
// the separator the program writes.
#ifdef _WIN32
constexpr char kSeparator = '\\';
fs::path Native(const std::string& path) {
    // The char8_t pointer makes the constructor read the bytes as UTF-8; from plain char it would
    // take them in the system's code page.
    return fs::path(reinterpret_cast<const char8_t*>(path.c_str()));
}
std::string FromNative(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}
#else
constexpr char kSeparator = '/';
fs::path Native(const std::string& path) {
    return fs::path(path);
}
std::string FromNative(const fs::path& path) {
    return path.string();
}
#endif

// Returns the new folder with a trailing separator, or an empty string when none could be made.
// create_directory gives false for a name already taken, so the loop draws another number, at most
// 100 times; a parent that is no folder ends it at once, as no name could work there.
std::string FreshFolder(const fs::path& parent) {
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = parent / ("kv-test-" + std::to_string(random()));
        std::error_code error;
        if (fs::create_directory(candidate, error)) {
            return FromNative(fs::path(candidate).make_preferred()) + kSeparator;
        }
        if (!fs::is_directory(parent, error)) {
            break;
        }
    }
    return {};
}

}  // namespace

TempTree::TempTree() : root_(FreshFolder(fs::temp_directory_path())) {}

TempTree::TempTree(const std::string& parentFolder) : root_(FreshFolder(Native(parentFolder))) {}

#ifdef _WIN32
TempTree::~TempTree() {
    if (!root_.empty()) {
        // RemoveTree joins names with its own backslash, so the root goes in without its last
        // character.
        RemoveTree(Native(root_.substr(0, root_.size() - 1)).wstring());
    }
}

void RemoveTree(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return;
    }
    // A read-only item cannot be deleted there, whoever asks.
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        DeleteFileW(path.c_str());
        return;
    }
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        // The names are gathered and the search closed before anything is removed, since an open
        // search handle keeps the folder from going.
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
        for (const std::wstring& name : names) {
            RemoveTree(path + L"\\" + name);
        }
    }
    RemoveDirectoryW(path.c_str());
}
#else
TempTree::~TempTree() {
    if (root_.empty()) {
        return;
    }
    std::error_code error;
    // What a test made unreadable is opened up first.
    for (auto it = fs::recursive_directory_iterator(Native(root_), error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        // The iterator enters a folder on increment, so its rights must be widened before that
        // step. Links are left out because the change would reach their target.
        if (it->is_directory(error) && !it->is_symlink(error)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
        }
    }
    fs::remove_all(Native(root_), error);
}
#endif

std::string TempTree::Root() const {
    return root_;
}

std::string TempTree::Path(const std::string& relative) const {
    std::string path = root_ + relative;
    std::replace(path.begin() + static_cast<std::ptrdiff_t>(root_.size()), path.end(), '/',
                 kSeparator);
    return path;
}

std::string TempTree::CreateFile(const std::string& relative, const std::string& content) {
    const std::string path = Path(relative);
    std::error_code error;
    fs::create_directories(Native(path).parent_path(), error);
    std::ofstream file(Native(path), std::ios::binary);
    file << content;
    return path;
}

std::string TempTree::CreateDir(const std::string& relative) {
    std::string path = Path(relative);
    std::error_code error;
    fs::create_directories(Native(path), error);
    if (path.empty() || path.back() != kSeparator) {
        path += kSeparator;
    }
    return path;
}

std::string TempTree::Read(const std::string& relative) const {
    std::ifstream file(Native(Path(relative)), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool TempTree::Exists(const std::string& relative) const {
    std::error_code error;
    // The link itself is asked about, not its target. A failure other than absence gives another
    // type and sets the error, hence the second test.
    return fs::symlink_status(Native(Path(relative)), error).type() != fs::file_type::not_found &&
           !error;
}

}  // namespace testing_support
