// Inside the Win32 toolkit layer: a table, a list view in report mode over the program's rows
// (owner data: the control asks for the cells it draws, nothing is copied). The selection and
// the focus row are kept beside the control's own, from its notifications, so that reading
// them costs no message per row. The object belongs to its window and goes with it.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <vector>

#include "platform/events.h"
#include "platform/keys.h"
#include "platform/table.h"
#include "platform/win32/window_object.h"

namespace platform::win32 {

class Table : public WindowObject {
public:
    // Makes the table on the layer's current parent and registers it as control `id`; nullptr
    // when the system refuses.
    static Table* Create(int id, int x, int y, int width, int height,
                         const std::vector<TableColumn>& columns, TableRows rows, unsigned flags);
    // The table registered as control `id`, nullptr for any other control.
    static Table* Of(int id);

    HWND Handle() const { return list_; }
    void SetRowCount(int count);
    int RowCount() const { return count_; }
    void Refresh(int first, int last);

    std::vector<int> SelectedRows() const;
    bool IsRowSelected(int row) const;
    int FocusedRow() const { return focused_; }
    void SetFocusedRow(int row);
    void SetRowSelected(int row, bool selected);

    void SetColumnWidth(int column, int width);
    int ColumnWidth(int column) const;
    Geometry FocusedRowArea();

private:
    Table(int id, HWND list, std::vector<TableColumn> columns, TableRows rows);

    LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam) override;
    void WindowEnding() override;
    bool ParentMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    bool Notified(const NMHDR& header, LRESULT& result);
    void FillDisplayInfo(LVITEMW& item) const;
    LRESULT CustomDraw(NMLVCUSTOMDRAW& draw) const;
    void Noted(int from, int to, bool selected);
    bool KeepsKey(const KeyStroke& stroke) const;
    void Post(ControlEventType type) const;
    // The program's changes are not the user's: the notifications they cause queue nothing.
    template <typename Change>
    void Quietly(Change change);
    // The program's deselection, in as few steps as the list needs.
    void DeselectAll();
    // Gives `row` the control's focus without selecting it.
    void MoveFocus(int row);

    const int id_;
    const HWND list_;
    int window_ = -1;  // the window the table was made for
    const std::vector<TableColumn> columns_;
    const TableRows rows_;
    int count_ = 0;
    // One entry per row, as the control's notifications tell it.
    std::vector<char> selected_;
    int focused_ = -1;
    bool quiet_ = false;
};

}  // namespace platform::win32
