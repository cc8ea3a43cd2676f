// One row of a file list, kept small: a folder of 100,000 entries must stay cheap to hold.
#pragma once

#include <cstdint>
#include <string>

namespace platform::filelist {

enum class RowKind : std::uint8_t { Parent, Folder, File, Drive };

struct Row {
    std::string name;  // the file system's bytes; only what is shown replaces non-UTF-8 ones
    std::int64_t size = 0;
    std::int64_t modified = 0;  // seconds since the epoch
    std::uint32_t type = 0;     // index into the TypeCache
    RowKind kind = RowKind::File;

    bool IsDirectory() const { return kind != RowKind::File; }
};

// Where a row stands whatever the sort column: ".." first, then folders (and drives), then
// files.
inline std::uint8_t GroupOf(const Row& row) {
    switch (row.kind) {
        case RowKind::Parent:
            return 0;
        case RowKind::Folder:
        case RowKind::Drive:
            return 1;
        case RowKind::File:
            break;
    }
    return 2;
}

}  // namespace platform::filelist
