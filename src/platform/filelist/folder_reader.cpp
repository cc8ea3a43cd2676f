#include "platform/filelist/folder_reader.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>

#include "platform/filelist.h"
#include "platform/filelist/type_cache.h"
#include "platform/qt/text.h"

namespace platform::filelist {
namespace {

Row ParentRow() {
    Row row;
    row.name = "..";
    row.kind = RowKind::Parent;
    row.type = TypeCache::kParent;
    return row;
}

bool IsDotName(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// What the list keeps of an entry's status.
struct Status {
    std::int64_t size = 0;
    std::int64_t modified = 0;
    bool folder = false;
    bool ok = false;
};

// Follows links, so a link to a folder lists as a folder; a dangling link still shows, as
// the small file it is.
Status StatEntry(int dir, const char* name) {
    struct stat st;
    Status status;
    if (fstatat(dir, name, &st, 0) != 0 && fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        return status;
    }
    status.size = st.st_size;
    status.modified = st.st_mtim.tv_sec;
    status.folder = S_ISDIR(st.st_mode);
    status.ok = true;
    return status;
}

// The names of a folder, packed one after the other with their terminating zeros.
struct Names {
    std::string bytes;
    std::vector<std::size_t> starts;
};

Names ReadNames(DIR* listing) {
    Names names;
    while (const dirent* entry = readdir(listing)) {
        if (!IsDotName(entry->d_name)) {
            names.starts.push_back(names.bytes.size());
            names.bytes.append(entry->d_name, std::strlen(entry->d_name) + 1);
        }
    }
    return names;
}

// Most of a large listing is the kernel's work on each stat, which runs well side by side.
// Each worker reads the shared names and writes only its own slice of `statuses`.
std::vector<Status> StatAll(int dir, const Names& names) {
    const std::size_t count = names.starts.size();
    std::vector<Status> statuses(count);
    auto statRange = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            statuses[i] = StatEntry(dir, names.bytes.data() + names.starts[i]);
        }
    };
    constexpr std::size_t kPerWorker = 4096;
    const std::size_t workers = std::min<std::size_t>(
        count / kPerWorker, std::max(1u, std::thread::hardware_concurrency()));
    if (workers < 2) {
        statRange(0, count);
        return statuses;
    }
    const std::size_t chunk = (count + workers - 1) / workers;
    std::vector<std::thread> threads;
    for (std::size_t w = 1; w < workers; ++w) {
        threads.emplace_back(statRange, w * chunk, std::min(count, (w + 1) * chunk));
    }
    statRange(0, std::min(count, chunk));
    for (std::thread& thread : threads) {
        thread.join();
    }
    return statuses;
}

void ReadEntries(DIR* listing, const NamePattern& pattern, std::vector<Row>& rows) {
    TypeCache& types = TypeCache::Shared();
    const Names names = ReadNames(listing);
    const std::vector<Status> statuses = StatAll(dirfd(listing), names);
    rows.reserve(rows.size() + statuses.size());
    for (std::size_t i = 0; i < statuses.size(); ++i) {
        const Status& status = statuses[i];
        if (!status.ok) {
            continue;
        }
        const char* name = names.bytes.data() + names.starts[i];
        // The pattern is matched against the name's own bytes, before any decoding.
        if (!status.folder && !pattern.Matches(name)) {
            continue;
        }
        Row row;
        row.name = name;
        row.modified = status.modified;
        if (status.folder) {
            row.kind = RowKind::Folder;
            row.type = TypeCache::kFolder;
        } else {
            row.size = status.size;
            // Types go by the name as the user reads it.
            row.type = types.IndexForFileName(detail::ToQt(row.name));
        }
        rows.push_back(std::move(row));
    }
}

}  // namespace

std::vector<Row> ReadFolderRows(const std::string& folder, const NamePattern& pattern) {
    std::vector<Row> rows;
    rows.push_back(ParentRow());
    // A zero byte would cut the path short and list another folder.
    if (folder.find('\0') != std::string::npos) {
        return rows;
    }
    DIR* listing = opendir(folder.c_str());
    if (listing == nullptr) {
        return rows;
    }
    ReadEntries(listing, pattern, rows);
    closedir(listing);
    return rows;
}

std::vector<Row> DriveRows() {
    std::vector<Row> rows;
    for (const std::string& root : platform::DriveRoots()) {
        Row row;
        row.name = root;
        row.kind = RowKind::Drive;
        row.type = TypeCache::kDrive;
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace platform::filelist
