// Inside the toolkit layer: the Qt view of a table. A list of rows to the user: the keyboard's
// focus is always on a row's first cell (readers hear the row by it) and drawn around the whole
// row, Left and Right scroll sideways, Home and End go to the first and last rows, Tab leaves
// the table. What the user does is queued as the table's ControlEvents.
#pragma once

#include <QTableView>
#include <functional>
#include <vector>

#include "platform/events.h"
#include "platform/qt/key_keeper.h"
#include "platform/qt/table_model.h"

namespace platform::detail {

class TableView : public QTableView, public KeyKeeper {
    Q_OBJECT
public:
    TableView(int id, std::vector<TableColumn> columns, TableRows rows, unsigned flags);

    TableModel& Rows() { return *model_; }
    void SetRowCount(int count);
    int FocusedRow() const;
    void SetFocusedRow(int row);
    void SetRowSelected(int row, bool selected);
    std::vector<int> SelectedRows() const;
    bool IsRowSelected(int row) const;
    // The focused row's area in this view's coordinates, scrolled into sight; empty when no row
    // has the focus.
    QRect FocusedRowArea();

    // Enter on a row activates it, whatever the window does with Enter elsewhere.
    bool KeepsKey(const QKeyEvent& event) const override;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Post(ControlEventType type) const;
    // The program's changes are not the user's: they queue nothing.
    void Quietly(const std::function<void()>& change);
    QRect RowRect(int row) const;

    int id_;
    TableModel* model_;
    bool quiet_ = false;
    bool rightPressed_ = false;
    int focusedRow_ = -1;  // as last reported
};

}  // namespace platform::detail
