// Inside the Win32 toolkit layer: what the layer's owner-data list views (a table, a file list)
// make alike of the control's reports and requests about their rows.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <optional>
#include <string_view>

#include "platform/types.h"

namespace platform::win32 {

// Whether a report of a row's state (LVN_ITEMCHANGED) tells of its selection or its focus.
bool ReportsSelectionOrFocus(const NMLISTVIEW& change);

// The rows whose selection such a report changed (row -1 stands for every row), nullopt when
// it changed none.
struct SelectionChange {
    int from = 0;
    int to = 0;
    bool selected = false;
};
std::optional<SelectionChange> SelectionInReport(const NMLISTVIEW& change, int rowCount);

// The row that has the focus after such a report, `focused` having it before (-1: none). A row
// said to have the focus has it, even where the report does not count the focus as changed:
// Wine takes it from the row a right click chose and gives it back in the report that selects
// the row.
int FocusAfterReport(const NMLISTVIEW& change, int focused);

// Puts a cell's text in the control's buffer (LVN_GETDISPINFOW), cut to the room it has.
void PutCellText(LVITEMW& item, std::wstring_view text);

// The answer to WM_GETDLGCODE of a list that keeps Enter for itself: the control's own answer
// `code`, with Enter wanted, so that no dialog button takes it.
LRESULT WithEnterWanted(LRESULT code, WPARAM wParam, LPARAM lParam);

// The row's area in the client coordinates of `window` (nullptr: the list's parent), scrolled
// into sight first; the list's own client area for row -1. A row scrolled sideways out of
// sight still has its height in sight.
Geometry ShownRowArea(HWND list, int row, HWND window);

}  // namespace platform::win32
