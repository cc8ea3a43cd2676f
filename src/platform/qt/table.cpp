/*
 * Lets the program work with tables by control number, passing each call on to the TableView
 * registered under it. A table has to be created first; with an unknown number, changes are
 * dropped and queries return an empty or neutral value. Row limits are checked by the view and its
 * model, column limits here.
 */
#include "platform/table.h"

#include "platform/qt/control_events.h"
#include "platform/qt/registry.h"
#include "platform/qt/table_view.h"

namespace platform {
namespace {

// Also null when the number belongs to another kind of control, so callers need only one check.
detail::TableView* TableOf(int id) {
    return qobject_cast<detail::TableView*>(detail::ControlWidget(id));
}

}  // namespace

bool CreateTable(int id, int x, int y, int width, int height,
                 const std::vector<TableColumn>& columns, TableRows rows, unsigned flags) {
    return detail::PlaceNewControl(id, new detail::TableView(id, columns, std::move(rows), flags),
                                   x, y, width, height);
}

void SetTableRowCount(int id, int count) {
    if (auto* table = TableOf(id)) {
        table->SetRowCount(count);
    }
}

int TableRowCount(int id) {
    auto* table = TableOf(id);
    return table ? table->Rows().rowCount() : 0;
}

// Both ends are included, and the model trims them to the rows it has.
void RefreshTableRows(int id, int first, int last) {
    if (auto* table = TableOf(id)) {
        table->Rows().Refresh(first, last);
    }
}

std::vector<int> TableSelectedRows(int id) {
    auto* table = TableOf(id);
    return table ? table->SelectedRows() : std::vector<int>();
}

bool IsTableRowSelected(int id, int row) {
    auto* table = TableOf(id);
    return table != nullptr && table->IsRowSelected(row);
}

int TableFocusedRow(int id) {
    auto* table = TableOf(id);
    return table ? table->FocusedRow() : -1;
}

void SetTableFocusedRow(int id, int row) {
    if (auto* table = TableOf(id)) {
        table->SetFocusedRow(row);
    }
}

void SetTableRowSelected(int id, int row, bool selected) {
    if (auto* table = TableOf(id)) {
        table->SetRowSelected(row, selected);
    }
}

void SetTableColumnWidth(int id, int column, int width) {
    auto* table = TableOf(id);
    if (table != nullptr && column >= 0 && column < table->Rows().columnCount() && width >= 0) {
        table->setColumnWidth(column, width);
    }
}

int TableColumnWidth(int id, int column) {
    auto* table = TableOf(id);
    return table != nullptr && column >= 0 && column < table->Rows().columnCount()
               ? table->columnWidth(column)
               : 0;
}

// Without a visible focused row the whole table is returned, so the caller still has a place to
// work from. The result is relative to the top-level window: an area at (1, 40) in a table placed
// at (10, 100) in its window gives (11, 140).
Geometry TableFocusedRowArea(int id) {
    auto* table = TableOf(id);
    if (table == nullptr) {
        return {};
    }
    QRect area = table->FocusedRowArea();
    if (area.isEmpty()) {
        area = table->rect();
    }
    const QPoint topLeft = table->mapTo(table->window(), area.topLeft());
    return Geometry{topLeft.x(), topLeft.y(), area.width(), area.height()};
}

}  // namespace platform
