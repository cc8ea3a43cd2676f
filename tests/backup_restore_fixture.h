// What the restore tests share: a backup folder and a live folder built file by file with
// chosen times, and the one invariant they check after every run: each live file's bytes,
// hashed before, are afterwards somewhere under the live folder (in place or under a set-aside
// name) or in the recycle bin. Linux paths.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/content_hash.h"
#include "platform/files/content_hasher.h"

namespace restore_test {

namespace fs = std::filesystem;

// A time well in the past, in seconds since 1970, from which the cases count.
inline constexpr std::int64_t kBaseTime = 1'700'000'000;

inline void WriteFile(const std::string& path, const std::string& content, std::int64_t seconds) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(content.data(), std::streamsize(content.size()));
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// The file's bytes; "" for what is no file.
inline std::string ReadFile(const std::string& path) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) {
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline platform::ContentHash HashOf(const std::string& content) {
    return platform::HashBytes(content.data(), content.size());
}

// Every regular file under `folder` (links not followed), by the hash of its bytes.
inline std::multimap<std::string, std::string> FilesByHash(const std::string& folder) {
    std::multimap<std::string, std::string> files;
    std::error_code error;
    if (!fs::exists(folder, error)) {
        return files;
    }
    for (auto it = fs::recursive_directory_iterator(folder, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file(error) && !it->is_symlink(error)) {
            const auto hash = platform::HashFileContent(it->path().string());
            if (hash) {
                files.emplace(std::to_string(hash->low) + ":" + std::to_string(hash->high),
                              it->path().string());
            }
        }
    }
    return files;
}

// The live files and their hashes, taken before a restore.
struct LiveRecord {
    std::map<std::string, std::string> hashByPath;

    static LiveRecord Take(const std::string& liveFolder) {
        LiveRecord record;
        for (const auto& [hash, path] : FilesByHash(liveFolder)) {
            record.hashByPath[path] = hash;
        }
        return record;
    }

    // Names every live file whose bytes are neither under the live folder nor in `trashFiles`.
    std::vector<std::string> Lost(const std::string& liveFolder,
                                  const std::string& trashFiles) const {
        std::multimap<std::string, std::string> now = FilesByHash(liveFolder);
        for (auto& entry : FilesByHash(trashFiles)) {
            now.insert(entry);
        }
        std::vector<std::string> lost;
        for (const auto& [path, hash] : hashByPath) {
            const auto found = now.find(hash);
            if (found == now.end()) {
                lost.push_back(path);
            } else {
                now.erase(found);  // two live files of one content need two copies of it
            }
        }
        return lost;
    }
};

}  // namespace restore_test
