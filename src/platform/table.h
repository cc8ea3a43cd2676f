// A table of rows the program owns: the table asks for the texts of the cells it shows (and
// of those a screen reader asks for), never copies the rows, and stays as quick with a million
// rows as with ten. Readers hear a row by its first column's text, with the other columns'
// titles and texts as its description.
//
// The user's actions queue ControlEvents of the table: Change when the selection or the focus
// row changed, RowActivated for Enter or a double click on a row, RightClick for a right click
// (which opens nothing: the program shows its popup if it wants one). What the program sets
// (rows, selection, focus) queues nothing.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform {

struct TableColumn {
    std::string title;
    int width = 100;
    bool alignRight = false;  // a column of numbers; never the first (Windows keeps it left)
};

// Where the rows come from. Called on the user-interface thread only, for rows below the count
// the program set last, while the table lives.
struct TableRows {
    std::function<std::string(int row, int column)> cellText;
    // The colour of a row's text, nullopt for the system's; may be left empty.
    std::function<std::optional<Rgb>(int row)> rowColour;
};

// Makes a table with these columns and no rows (SetTableRowCount gives it some). `flags` takes
// kGridLines, kBorderSunken and kExtendedSelection (without it, one row at most is selected).
bool CreateTable(int id, int x, int y, int width, int height,
                 const std::vector<TableColumn>& columns, TableRows rows, unsigned flags);

// The table now holds `count` rows, all new: none stays selected or focused, and the table
// shows its first rows.
void SetTableRowCount(int id, int count);
int TableRowCount(int id);
// Rows `first` to `last` show other texts or colours now; the count stays.
void RefreshTableRows(int id, int first, int last);

// The selected rows in ascending order.
std::vector<int> TableSelectedRows(int id);
bool IsTableRowSelected(int id, int row);
// The row the keyboard acts on, -1 for none.
int TableFocusedRow(int id);
// Gives `row` the focus and makes it the only selected row, scrolled into sight; -1 leaves no
// row focused or selected.
void SetTableFocusedRow(int id, int row);
// Adds `row` to the selection or takes it out, the focus staying where it is (a table without
// kExtendedSelection gives up its other selected row).
void SetTableRowSelected(int id, int row, bool selected);

void SetTableColumnWidth(int id, int column, int width);
int TableColumnWidth(int id, int column);

// The focused row's area in the client coordinates of the table's window, scrolled into sight
// first (where the keyboard's menu key opens a menu); the table's own area when no row has the
// focus.
Geometry TableFocusedRowArea(int id);

}  // namespace platform
