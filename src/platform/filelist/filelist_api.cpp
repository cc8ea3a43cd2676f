// The platform's file-list operations that both toolkit sides answer alike, each forwarded to
// the list registered under the id.
#include "platform/filelist.h"

#include "platform/filelist/list_control.h"

namespace platform {

using filelist::FileListOf;

// An id with no list registered makes this and the other setters do nothing, with no sign to the
// caller.
void SetFileListFolder(int id, const std::string& folderText) {
    if (auto* list = FileListOf(id)) {
        list->ShowFolderText(folderText);
    }
}

std::string FileListFolder(int id) {
    auto* list = FileListOf(id);
    // Empty does not prove that the id is unknown: "" is also how the drive list is named as a
    // folder.
    return list ? list->Folder() : std::string();
}

int FileListRowCount(int id) {
    auto* list = FileListOf(id);
    return list ? list->RowCount() : 0;
}

std::string FileListRowName(int id, int row) {
    auto* list = FileListOf(id);
    // An unknown id and a row the list does not have both end as a null entry, hence as an empty
    // name.
    const filelist::Row* entry = list ? list->RowAt(row) : nullptr;
    return entry ? entry->name : std::string();
}

int FileListRowState(int id, int row) {
    auto* list = FileListOf(id);
    return list ? list->RowState(row) : 0;
}

void SetFileListRowSelected(int id, int row, bool selected) {
    if (auto* list = FileListOf(id)) {
        list->SetRowSelected(row, selected);
    }
}

int FileListFirstSelectedRow(int id) {
    auto* list = FileListOf(id);
    // Row 0 is a real row, so a missing list answers -1 rather than the 0 that the row count
    // gives.
    return list ? list->FirstSelectedRow() : -1;
}

void SetFileListViewMode(int id, int mode) {
    if (auto* list = FileListOf(id)) {
        list->SetViewMode(mode);
    }
}

int FileListViewMode(int id) {
    auto* list = FileListOf(id);
    // A missing list answers with a real mode, so the result cannot tell it from a list showing
    // details.
    return list ? list->ViewMode() : kViewDetails;
}

void SetFileListColumnWidth(int id, int column, int width) {
    if (auto* list = FileListOf(id)) {
        list->SetColumnWidth(column, width);
    }
}

int FileListColumnWidth(int id, int column) {
    auto* list = FileListOf(id);
    return list ? list->ColumnWidth(column) : 0;
}

bool FileListHasGridLines(int id) {
    auto* list = FileListOf(id);
    return list && list->HasGridLines();
}

void SortFileListByColumn(int id, int column) {
    if (auto* list = FileListOf(id)) {
        list->SortByColumn(column);
    }
}

void SetFileListMarks(int id, FileListMarkSource source) {
    if (auto* list = FileListOf(id)) {
        // Marks go to the core, whose rows all views share. The source is moved on only if the
        // list exists; otherwise it is destroyed on return.
        list->Core().SetMarks(std::move(source));
    }
}

void ClearFileListMarks(int id) {
    if (auto* list = FileListOf(id)) {
        list->Core().ClearMarks();
    }
}

void SetFileListFilter(int id, bool on) {
    if (auto* list = FileListOf(id)) {
        list->Core().SetFilter(on);
    }
}

void EnableFileDrop(int id) {
    if (auto* list = FileListOf(id)) {
        list->EnableDrop();
    }
}

}  // namespace platform
