// The explorer-style list of one folder (or of the drives), reporting through the event queue.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform {

// ItemState bits of a row.
inline constexpr int kItemFile = 1;
inline constexpr int kItemDirectory = 2;  // subfolders, "..", drives
inline constexpr int kItemSelected = 4;

// Display modes; the values are the list's display-mode setting.
inline constexpr int kViewLargeIcons = 0;
inline constexpr int kViewSmallIcons = 1;
inline constexpr int kViewList = 2;
inline constexpr int kViewDetails = 3;

// Columns of the details view.
inline constexpr int kColumnName = 0;
inline constexpr int kColumnSize = 1;
inline constexpr int kColumnType = 2;
inline constexpr int kColumnModified = 3;

// Creates a list in details view showing `folderText`: a text ending with the separator is
// that folder; any other non-empty text is split at its last separator into the folder and a
// file-name pattern; "" shows the drive list. `flags` takes kGridLines and kBorderSunken.
bool CreateFileList(int id, int x, int y, int width, int height, const std::string& folderText,
                    unsigned flags);
// Shows another folder (same rules); queues no Change.
void SetFileListFolder(int id, const std::string& folderText);
// The folder shown, always ending with the separator; "" for the drive list. Folders and row
// names are the file system's own bytes; only what the list shows replaces bytes that are not
// UTF-8.
std::string FileListFolder(int id);

int FileListRowCount(int id);
std::string FileListRowName(int id, int row);
int FileListRowState(int id, int row);
// Selecting also gives the row the focus; deselecting takes the focus from it.
void SetFileListRowSelected(int id, int row, bool selected);
int FileListFirstSelectedRow(int id);

void SetFileListViewMode(int id, int mode);
int FileListViewMode(int id);
void SetFileListColumnWidth(int id, int column, int width);
int FileListColumnWidth(int id, int column);
bool FileListHasGridLines(int id);
// Sorts as a click on the column's header would (a second call on the same column reverses).
void SortFileListByColumn(int id, int column);

// The focused row's area in the client coordinates of the list's window, scrolled into sight
// first (where the keyboard's menu key opens a menu); the list's own area when no row has the
// focus.
Geometry FileListFocusedRowArea(int id);

// Lets the list accept dropped local files (copy effect); a drop queues FilesDropped.
void EnableFileDrop(int id);

// Starts a file drag of `paths`, each its own entry, offering the copy effect only; returns when
// the user dropped or cancelled.
void DragFiles(const std::vector<std::string>& paths);

// The drive list's rows: on Linux the mount points of real file systems, "/" first.
std::vector<std::string> DriveRoots();

// A mark the program gives a row (the state a compare found for it). Nothing of a list changes
// on screen until marks are set; a marked row then shows its name in the mark's colour, and a
// screen reader hears the mark's text after the row's size, type and date.
struct FileListMark {
    std::string text;
    bool tinted = false;
    Rgb tint;  // the name's colour, when tinted
    // Left out of the rows shown while the list's filter is on (SetFileListFilter).
    bool filteredOut = false;
};
// Gives the mark of the row named `name` (the file system's bytes) in the folder `folder` (as
// FileListFolder gives it), or nothing for an unmarked row. Asked on the user-interface thread
// for each row a list shows anew: when the marks are set, when it shows a folder, re-lists it
// after a change on disk; a sort keeps each row's mark.
using FileListMarkSource =
    std::function<std::optional<FileListMark>(const std::string& folder, const std::string& name)>;
// Marks the rows of list `id`, now and for every folder it shows until ClearFileListMarks; a
// second call asks the new source for every row. Queues no Change.
void SetFileListMarks(int id, FileListMarkSource source);
void ClearFileListMarks(int id);
// On: the list shows only the rows that no mark leaves out (".." always stays); off: every
// row. The selected rows and the focus row stay where they are still shown. Queues no Change.
void SetFileListFilter(int id, bool on);

}  // namespace platform
