#include "platform/filelist/win32/list_rows_win32.h"

#include "platform/filelist.h"
#include "platform/filelist/win32/drive_roots_win32.h"
#include "platform/filelist/win32/folder_items_win32.h"
#include "platform/filelist/win32/row_order_win32.h"
#include "platform/filelist/win32/shell_types_win32.h"
#include "platform/files/wtf8.h"

namespace platform::filelist::win32 {
namespace {

std::vector<Row> DriveRows(ReadProgress* progress) {
    ShellTypes& types = ShellTypes::Shared();
    std::vector<Row> rows;
    for (const std::string& root : platform::DriveRoots()) {
        Row row;
        row.name = root;
        row.kind = RowKind::Drive;
        // The drive's kind and label: a question to the drive itself.
        row.type = types.ForDrive(wtf8::ToWide(root));
        rows.push_back(std::move(row));
        if (progress != nullptr) {
            progress->steps.fetch_add(1);
        }
    }
    return rows;
}

std::vector<Row> FolderRows(const std::string& folder, const std::string& pattern,
                            ReadProgress* progress) {
    std::vector<Row> rows = UnreadRows(folder);
    KeepDriveErrorsQuiet();
    std::vector<FolderItem> items;
    if (!ReadFolderItems(folder, pattern, items,
                         progress != nullptr ? &progress->steps : nullptr)) {
        return rows;
    }
    ShellTypes& types = ShellTypes::Shared();
    rows.reserve(items.size() + 1);
    for (FolderItem& item : items) {
        Row row;
        row.kind = item.folder ? RowKind::Folder : RowKind::File;
        row.type = item.folder ? ShellTypes::kFolder : types.ForFileName(item.name);
        row.name = std::move(item.name);
        row.size = item.size;
        row.modified = item.modified;
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

std::vector<Row> ReadListRows(const std::string& folder, const std::string& pattern,
                              SortOrder order, ReadProgress* progress) {
    std::vector<Row> rows =
        folder.empty() ? DriveRows(progress) : FolderRows(folder, pattern, progress);
    if (progress != nullptr) {
        progress->fileSystemDone.store(true);
    }
    return Reordered(rows, SortedIndices(rows, order));
}

std::vector<Row> UnreadRows(const std::string& folder) {
    if (folder.empty()) {
        return {};
    }
    std::vector<Row> rows(1);
    rows[0].name = "..";
    rows[0].kind = RowKind::Parent;
    rows[0].type = ShellTypes::kParent;
    return rows;
}

}  // namespace platform::filelist::win32
