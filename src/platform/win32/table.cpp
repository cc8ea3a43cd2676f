#include "platform/table.h"

#include "platform/win32/table_control.h"

namespace platform {

using win32::Table;

bool CreateTable(int id, int x, int y, int width, int height,
                 const std::vector<TableColumn>& columns, TableRows rows, unsigned flags) {
    return Table::Create(id, x, y, width, height, columns, std::move(rows), flags) != nullptr;
}

void SetTableRowCount(int id, int count) {
    if (Table* table = Table::Of(id)) {
        table->SetRowCount(count);
    }
}

int TableRowCount(int id) {
    const Table* table = Table::Of(id);
    return table ? table->RowCount() : 0;
}

void RefreshTableRows(int id, int first, int last) {
    if (Table* table = Table::Of(id)) {
        table->Refresh(first, last);
    }
}

std::vector<int> TableSelectedRows(int id) {
    const Table* table = Table::Of(id);
    return table ? table->SelectedRows() : std::vector<int>();
}

bool IsTableRowSelected(int id, int row) {
    const Table* table = Table::Of(id);
    return table != nullptr && table->IsRowSelected(row);
}

int TableFocusedRow(int id) {
    const Table* table = Table::Of(id);
    return table ? table->FocusedRow() : -1;
}

void SetTableFocusedRow(int id, int row) {
    if (Table* table = Table::Of(id)) {
        table->SetFocusedRow(row);
    }
}

void SetTableRowSelected(int id, int row, bool selected) {
    if (Table* table = Table::Of(id)) {
        table->SetRowSelected(row, selected);
    }
}

void SetTableColumnWidth(int id, int column, int width) {
    if (Table* table = Table::Of(id)) {
        table->SetColumnWidth(column, width);
    }
}

int TableColumnWidth(int id, int column) {
    const Table* table = Table::Of(id);
    return table ? table->ColumnWidth(column) : 0;
}

Geometry TableFocusedRowArea(int id) {
    Table* table = Table::Of(id);
    return table ? table->FocusedRowArea() : Geometry{};
}

}  // namespace platform
