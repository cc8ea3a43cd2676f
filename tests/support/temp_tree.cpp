/*
 * Makes a randomly named folder in its constructor, and every later call resolves a "/"-written
 * relative name under that root. The destructor removes the whole tree. Paths travel as strings
 * and become fs::path at each file system call. An empty root means that no folder was made, so
 * callers check Valid() first.
 */
#include "support/temp_tree.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

namespace testing_support {
namespace fs = std::filesystem;

namespace {

// The program's paths are the system's bytes on Linux and UTF-8 on Windows, where "\\" is
// the separator the program writes.
#ifdef _WIN32
constexpr char kSeparator = '\\';
fs::path Native(const std::string& path) {
    // The char8_t pointer makes fs::path decode the bytes as UTF-8; a plain char pointer would be
    // read in the system's code page.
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

std::string FreshFolder(const fs::path& parent) {
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = parent / ("kv-test-" + std::to_string(random()));
        std::error_code error;
        // For a name already taken this returns false, and the next attempt draws another number.
        // A parent that is no folder ends the loop at once, since no name could work there.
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

TempTree::~TempTree() {
    if (root_.empty()) {
        return;
    }
    std::error_code error;
    // What a test made read-only or unreadable is opened up first.
    for (auto it = fs::recursive_directory_iterator(Native(root_), error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        // Setting permissions follows a link, so links are left out: their target may lie outside
        // the tree. The folder is opened before the iterator steps into it, and increment()
        // overwrites an error left by this body, so one refused change does not end the walk.
        if (it->is_directory(error) && !it->is_symlink(error)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
        }
#ifdef _WIN32
        // A read-only file cannot be deleted there, whoever asks.
        if (it->is_regular_file(error)) {
            fs::permissions(it->path(), fs::perms::owner_write, fs::perm_options::add, error);
        }
#endif
    }
    fs::remove_all(Native(root_), error);
}

std::string TempTree::Root() const {
    return root_;
}

std::string TempTree::Path(const std::string& relative) const {
    std::string path = root_ + relative;
    // Only the part after the root is rewritten, as the root is in the system's form already.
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
    // symlink_status looks at the link itself, not at its target.
    return fs::symlink_status(Native(Path(relative)), error).type() != fs::file_type::not_found &&
           !error;
}

}  // namespace testing_support
