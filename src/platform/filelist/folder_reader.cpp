#include "platform/filelist/folder_reader.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cstring>

#include "platform/filelist.h"
#include "platform/filelist/type_cache.h"

namespace platform::filelist {
namespace {

Row ParentRow() {
    Row row;
    row.name = QStringLiteral("..");
    row.kind = RowKind::Parent;
    row.type = TypeCache::kParent;
    return row;
}

bool IsDotName(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Follows links, so a link to a folder lists as a folder; a dangling link still shows, as
// the small file it is.
bool StatEntry(int dir, const char* name, struct stat& st) {
    return fstatat(dir, name, &st, 0) == 0 || fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0;
}

void ReadEntries(DIR* listing, const NamePattern& pattern, std::vector<Row>& rows) {
    TypeCache& types = TypeCache::Shared();
    const int dir = dirfd(listing);
    while (const dirent* entry = readdir(listing)) {
        if (IsDotName(entry->d_name)) {
            continue;
        }
        struct stat st;
        if (!StatEntry(dir, entry->d_name, st)) {
            continue;
        }
        Row row;
        row.name =
            QString::fromUtf8(entry->d_name, static_cast<qsizetype>(std::strlen(entry->d_name)));
        row.modified = st.st_mtim.tv_sec;
        if (S_ISDIR(st.st_mode)) {
            row.kind = RowKind::Folder;
            row.type = TypeCache::kFolder;
        } else {
            if (!pattern.Matches(row.name)) {
                continue;
            }
            row.size = st.st_size;
            row.type = types.IndexForFileName(row.name);
        }
        rows.push_back(std::move(row));
    }
}

}  // namespace

std::vector<Row> ReadFolderRows(const QString& folder, const NamePattern& pattern) {
    std::vector<Row> rows;
    rows.push_back(ParentRow());
    DIR* listing = opendir(QFile::encodeName(folder).constData());
    if (listing == nullptr) {
        return rows;
    }
    ReadEntries(listing, pattern, rows);
    closedir(listing);
    return rows;
}

std::vector<Row> DriveRows() {
    std::vector<Row> rows;
    for (const QString& root : platform::DriveRoots()) {
        Row row;
        row.name = root;
        row.kind = RowKind::Drive;
        row.type = TypeCache::kDrive;
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace platform::filelist
