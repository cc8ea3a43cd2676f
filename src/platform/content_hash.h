// The fingerprint of a file's bytes: XXH3's 128-bit hash, so that two files with the same
// fingerprint can be taken as holding the same bytes without reading both again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

struct ContentHash {
    std::uint64_t low = 0, high = 0;
    friend bool operator==(const ContentHash&, const ContentHash&) = default;
};

// The hash of everything the file `path` holds, read from its start to its end; std::nullopt
// when it cannot be opened or read (a folder, a missing file, a read error), with the system's
// error in `error` (an errno value on Linux, a Windows error code on Windows) when given.
std::optional<ContentHash> HashFileContent(const std::string& path, int* error = nullptr);

}  // namespace platform
