#include "platform/filelist/folder_reader.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QHash>
#include <cstring>
#include <string>

#include "platform/filelist.h"
#include "platform/filelist/type_cache.h"
#include "platform/filelist/worker_team.h"
#include "platform/qt/text.h"

namespace platform::filelist {
namespace {

// Below this many entries per thread, starting threads costs more than it saves.
constexpr std::size_t kEntriesPerPart = 1024;
// How often a part looks whether it should stop.
constexpr std::size_t kStopCheckEvery = 1024;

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

// The names of a folder, packed one after the other with their terminating zeros.
struct Names {
    std::string bytes;
    std::vector<std::size_t> starts;
    const char* At(std::size_t i) const { return bytes.data() + starts[i]; }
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

// A folder handle of the part's own: threads that share one contend for it in the kernel on
// every stat. Opened through the folder already open, so every part reads the same folder even
// if its path now names another.
class OwnHandle {
public:
    OwnHandle(int folder, bool shared)
        : fd_(shared ? -1 : openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
          folder_(fd_ >= 0 ? fd_ : folder) {}
    ~OwnHandle() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    OwnHandle(const OwnHandle&) = delete;
    OwnHandle& operator=(const OwnHandle&) = delete;
    int Get() const { return folder_; }

private:
    int fd_;
    int folder_;
};

// Follows links, so a link to a folder lists as a folder; a dangling link still shows, as
// the small file it is.
bool StatEntry(int folder, const char* name, struct stat& st) {
    return fstatat(folder, name, &st, 0) == 0 ||
           fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// Extensions seen by one part, so that the shared cache is asked once per extension and part.
class LocalTypes {
public:
    std::uint32_t IndexFor(const QString& name) {
        const QString extension = TypeCache::ExtensionOf(name);
        if (extension.isEmpty()) {
            return TypeCache::kPlainFile;
        }
        auto it = known_.constFind(extension);
        if (it == known_.constEnd()) {
            it = known_.insert(extension, TypeCache::Shared().IndexForExtension(extension));
        }
        return it.value();
    }

private:
    QHash<QString, std::uint32_t> known_;
};

// The rows of entries [from, to): each part stats its own entries and writes only its own rows.
std::vector<Row> ReadPart(int folder, bool sharedHandle, const Names& names, Slice slice,
                          const NamePattern& pattern, const std::atomic<bool>& stop) {
    const OwnHandle handle(folder, sharedHandle);
    LocalTypes types;
    std::vector<Row> rows;
    rows.reserve(slice.to - slice.from);
    for (std::size_t i = slice.from; i < slice.to; ++i) {
        if ((i - slice.from) % kStopCheckEvery == 0 && stop.load(std::memory_order_relaxed)) {
            return {};
        }
        struct stat st;
        const char* name = names.At(i);
        if (!StatEntry(handle.Get(), name, st)) {
            continue;
        }
        const bool folder = S_ISDIR(st.st_mode);
        // The pattern is matched against the name's own bytes, before any decoding.
        if (!folder && !pattern.Matches(name)) {
            continue;
        }
        Row row;
        row.name = name;
        row.modified = st.st_mtim.tv_sec;
        if (folder) {
            row.kind = RowKind::Folder;
            row.type = TypeCache::kFolder;
        } else {
            row.size = st.st_size;
            // Types go by the name as the user reads it.
            row.type = types.IndexFor(detail::ToQt(row.name));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::optional<std::vector<Row>> ReadEntries(DIR* listing, const NamePattern& pattern,
                                            const std::atomic<bool>& stop) {
    const Names names = ReadNames(listing);
    const std::size_t count = names.starts.size();
    const int parts = PartsFor(count, kEntriesPerPart);
    std::vector<std::vector<Row>> partRows(static_cast<std::size_t>(parts));
    RunParts(parts, [&](int part) {
        partRows[static_cast<std::size_t>(part)] =
            ReadPart(dirfd(listing), parts == 1, names, SliceOf(count, parts, part), pattern, stop);
    });
    if (stop.load()) {
        return std::nullopt;
    }
    std::size_t total = 1;
    for (const auto& rows : partRows) {
        total += rows.size();
    }
    std::vector<Row> rows;
    rows.reserve(total);
    rows.push_back(ParentRow());
    for (auto& part : partRows) {
        std::move(part.begin(), part.end(), std::back_inserter(rows));
    }
    return rows;
}

}  // namespace

std::optional<std::vector<Row>> ReadFolderRows(const std::string& folder,
                                               const NamePattern& pattern, SortOrder order,
                                               const std::atomic<bool>& stop) {
    // A zero byte would cut the path short and list another folder.
    DIR* listing = folder.find('\0') == std::string::npos ? opendir(folder.c_str()) : nullptr;
    if (listing == nullptr) {
        return std::vector<Row>{ParentRow()};
    }
    std::optional<std::vector<Row>> rows = ReadEntries(listing, pattern, stop);
    closedir(listing);
    if (rows && !SortRows(*rows, order, stop)) {
        return std::nullopt;
    }
    return rows;
}

std::vector<Row> DriveRows(SortOrder order) {
    std::vector<Row> rows;
    for (const std::string& root : platform::DriveRoots()) {
        Row row;
        row.name = root;
        row.kind = RowKind::Drive;
        row.type = TypeCache::kDrive;
        rows.push_back(std::move(row));
    }
    const std::atomic<bool> never{false};
    SortRows(rows, order, never);
    return rows;
}

}  // namespace platform::filelist
