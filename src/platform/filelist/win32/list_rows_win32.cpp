/*
 * Builds the rows of one listing and returns them in display order. An empty folder text leads to
 * the drives, any other to the folder's entries; each row takes its type number from the shared
 * ShellTypes, and the finished rows are then rearranged by sorted indices.
 */
#include "platform/filelist/win32/list_rows_win32.h"

#include "platform/filelist.h"
#include "platform/filelist/win32/drive_roots_win32.h"
#include "platform/filelist/win32/folder_items_win32.h"
#include "platform/filelist/win32/row_order_win32.h"
#include "platform/filelist/win32/shell_types_win32.h"
#include "platform/files/wtf8.h"

namespace platform::filelist::win32 {
namespace {

std::vector<Row> DriveRows() {
    ShellTypes& types = ShellTypes::Shared();
    std::vector<Row> rows;
    for (const std::string& root : platform::DriveRoots()) {
        Row row;
        row.name = root;
        row.kind = RowKind::Drive;
        row.type = types.ForDrive(wtf8::ToWide(root));
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<Row> FolderRows(const std::string& folder, const std::string& pattern) {
    std::vector<Row> rows(1);
    rows[0].name = "..";
    rows[0].kind = RowKind::Parent;
    rows[0].type = ShellTypes::kParent;
    // Has to come before the read, the first step here that touches the drive.
    KeepDriveErrorsQuiet();
    std::vector<FolderItem> items;
    if (!ReadFolderItems(folder, pattern, items)) {
        return rows;
    }
    ShellTypes& types = ShellTypes::Shared();
    // One place more than the items, for the ".." row: 3 items reserve 4.
    rows.reserve(items.size() + 1);
    for (FolderItem& item : items) {
        Row row;
        row.kind = item.folder ? RowKind::Folder : RowKind::File;
        // Looked up while item.name still holds the text: the next line moves it away.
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
                              SortOrder order) {
    std::vector<Row> rows = folder.empty() ? DriveRows() : FolderRows(folder, pattern);
    // Sorting yields indices, not rows: "..", "b", "a" in ascending name order gives 0, 2, 1.
    return Reordered(rows, SortedIndices(rows, order));
}

}  // namespace platform::filelist::win32
