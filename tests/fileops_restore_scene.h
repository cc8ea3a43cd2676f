// What the tests of the restore and the verified copy share beside the file operations' scene:
// file times set as a backup and a live folder have them, the check that no live file's bytes
// were lost (in place, in the test's recycle bin, or set aside), a copy changed on its way to
// the disk, and a list's own re-listing awaited.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "fileops_scene.h"
#include "platform/events.h"
#include "platform/filelist.h"
#include "support/private_home.h"

namespace restore_ui_test {

// The file's last write `hours` after a fixed moment some days ago (before it when negative),
// so that the backup's and the live folder's times compare as the case wants.
inline void SetHours(const std::string& path, int hours) {
    namespace fs = std::filesystem;
    static const fs::file_time_type base =
        std::chrono::floor<std::chrono::seconds>(fs::file_time_type::clock::now()) -
        std::chrono::hours(24 * 10);
    fs::last_write_time(fs::path(path), base + std::chrono::hours(hours));
}

inline std::string MakeAt(fileops_test::Scene& s, const std::string& relative,
                          const std::string& content, int hours) {
    const std::string path = s.tree.CreateFile(relative, content);
    SetHours(path, hours);
    return path;
}

inline std::string Hex(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const char byte : bytes) {
        hex += kDigits[(static_cast<unsigned char>(byte) >> 4) & 0xF];
        hex += kDigits[static_cast<unsigned char>(byte) & 0xF];
    }
    return hex;
}

// The contents that must survive a restore, each counted as often as it was there.
inline std::multimap<std::string, std::string> FilesOf(const fileops_test::Snapshot& snapshot) {
    std::multimap<std::string, std::string> files;
    for (const auto& [path, description] : snapshot) {
        if (description.starts_with("file ")) {
            files.emplace(description.substr(description.rfind(' ') + 1), path);
        }
    }
    return files;
}

// The live files (their paths under `live` in `before`) whose bytes are neither somewhere
// under `live` now nor in the recycle bin's folder `bin`.
inline std::vector<std::string> LostLiveFiles(const fileops_test::Snapshot& before,
                                              const std::string& live, const std::string& bin) {
    std::multimap<std::string, std::string> now = FilesOf(fileops_test::Take(live));
    for (const auto& entry : FilesOf(fileops_test::Take(bin))) {
        now.insert(entry);
    }
    std::vector<std::string> lost;
    for (const auto& [hex, path] : FilesOf(before)) {
        const auto found = now.find(hex);
        if (found == now.end()) {
            lost.push_back(path);
        } else {
            now.erase(found);
        }
    }
    return lost;
}

// Turns the first byte of the copy over where it lies, as a device that wrote it wrongly.
inline bool SpoilCopy(const std::string& copy) {
    std::fstream file(copy, std::ios::in | std::ios::out | std::ios::binary);
    char first = 0;
    if (!file.get(first)) {
        return false;
    }
    file.seekp(0);
    file.put(static_cast<char>(first ^ 0x20));
    return static_cast<bool>(file.flush());
}

// The bytes of a copy about to be read back (the hook runs on copying threads).
inline std::string ContentOf(const std::string& copy) {
    std::ifstream file(copy, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

inline bool ListShows(int list, const std::string& name) {
    for (int row = 0; row < platform::FileListRowCount(list); ++row) {
        if (platform::FileListRowName(list, row) == name) {
            return true;
        }
    }
    return false;
}

// Waits (bounded) until the list has re-listed its folder by itself and shows `name`.
inline bool WaitUntilListShows(int list, const std::string& name) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!ListShows(list, name) && std::chrono::steady_clock::now() < deadline) {
        platform::WaitForEventFor(20);
    }
    return ListShows(list, name);
}

}  // namespace restore_ui_test
