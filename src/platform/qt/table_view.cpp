/*
 * Shows a table in which the whole row, not the cell, is the unit of focus and selection. The
 * current cell is held in column 0, so keyboard moves, clicks and the focus frame all work on
 * rows. User actions are posted as control events, while changes the program makes run inside
 * Quietly and post no Change. Data comes from a TableModel that the view owns.
 */
#include "platform/qt/table_view.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>

#include "platform/controls.h"
#include "platform/qt/control_events.h"

namespace platform::detail {
namespace {

// Each cell draws without a focus frame: the view draws one around the whole focused row.
class RowCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->state &= ~QStyle::State_HasFocus;
    }
};

// Enter on the numeric pad arrives with the keypad modifier, which is masked out. Enter held with
// Shift, Ctrl or Alt does not count.
bool IsEnter(const QKeyEvent& event) {
    const Qt::KeyboardModifiers held = event.modifiers() & ~Qt::KeypadModifier;
    return (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) &&
           held == Qt::NoModifier;
}

// One line of text in the view's font, as the style lays out an item: every row has that
// height, so that no row is ever measured.
int RowHeight(const QTableView& view) {
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.font = view.font();
    option.fontMetrics = view.fontMetrics();
    option.text = QStringLiteral("Ag");
    option.features = QStyleOptionViewItem::HasDisplay;
    return view.style()
        ->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), &view)
        .height();
}

}  // namespace

// The model has to be set before the column widths and the selection connection, since both depend
// on objects that exist only with it.
TableView::TableView(int id, std::vector<TableColumn> columns, TableRows rows, unsigned flags)
    : id_(id), model_(new TableModel(std::move(columns), std::move(rows), this)) {
    setModel(model_);
    setItemDelegate(new RowCellDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode((flags & kExtendedSelection) != 0 ? QAbstractItemView::ExtendedSelection
                                                       : QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab then leaves the table for the next control instead of stepping from cell to cell.
    setTabKeyNavigation(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setShowGrid((flags & kGridLines) != 0);
    setCornerButtonEnabled(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    if ((flags & kBorderSunken) == 0) {
        setFrameShape(QFrame::NoFrame);
    }
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Read once, from the font the view has at this point, and used for every row.
    verticalHeader()->setDefaultSectionSize(RowHeight(*this));
    QHeaderView* titles = horizontalHeader();
    titles->setSectionsClickable(false);
    titles->setHighlightSections(false);
    titles->setSectionsMovable(false);
    titles->setStretchLastSection(false);
    for (int column = 0; column < model_->columnCount(); ++column) {
        setColumnWidth(column, model_->Columns()[static_cast<std::size_t>(column)].width);
    }
    // The selection keeps its colour when the table loses the focus, as the file lists' do.
    QPalette colours = palette();
    for (auto role : {QPalette::Highlight, QPalette::HighlightedText}) {
        colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
    }
    setPalette(colours);
    // Setting a model gives the view a new selection model, so this connection would be lost if
    // another model were set later. Focus moves are reported separately by currentChanged, so one
    // click can post Change twice.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!quiet_) {
            Post(ControlEventType::Change);
        }
    });
}

void TableView::Post(ControlEventType type) const {
    PostControlEvent(id_, this, type);
}

// Qt sends these signals while the change is being made, so a flag held for that time is enough.
// Restoring the earlier value rather than false keeps an outer quiet call quiet after a nested
// one.
void TableView::Quietly(const std::function<void()>& change) {
    const bool was = quiet_;
    quiet_ = true;
    change();
    quiet_ = was;
}

void TableView::SetRowCount(int count) {
    Quietly([&] {
        model_->SetRowCount(count);
        // A model reset clears the current cell without a signal, so currentChanged does not run
        // and the remembered row has to be cleared by hand.
        focusedRow_ = -1;
        scrollToTop();
    });
}

int TableView::FocusedRow() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

// The row becomes the only selected one, whatever was selected before. A row outside the table
// clears both the focus and the selection.
void TableView::SetFocusedRow(int row) {
    Quietly([&] {
        if (row < 0 || row >= model_->rowCount()) {
            selectionModel()->clear();
            return;
        }
        const QModelIndex focused = model_->index(row, 0);
        selectionModel()->setCurrentIndex(
            focused, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(focused);
    });
}

// The focused row stays where it is. In a single-selection table, selecting a row first clears the
// others, because a call on the selection model is not held to the view's selection mode.
void TableView::SetRowSelected(int row, bool selected) {
    if (row < 0 || row >= model_->rowCount()) {
        return;
    }
    QItemSelectionModel::SelectionFlags how = QItemSelectionModel::Deselect;
    if (selected) {
        how = selectionMode() == QAbstractItemView::ExtendedSelection
                  ? QItemSelectionModel::Select
                  : QItemSelectionModel::ClearAndSelect;
    }
    Quietly(
        [&] { selectionModel()->select(model_->index(row, 0), how | QItemSelectionModel::Rows); });
}

std::vector<int> TableView::SelectedRows() const {
    std::vector<int> rows;
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            rows.push_back(row);
        }
    }
    // Ranges come in the order they were chosen, and may overlap.
    std::sort(rows.begin(), rows.end());
    // Choosing rows 4 to 6 and then 2 to 5 may give 4, 5, 6, 2, 3, 4, 5, which ends as 2, 3, 4, 5,
    // 6.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

bool TableView::IsRowSelected(int row) const {
    return row >= 0 && row < model_->rowCount() && selectionModel()->isRowSelected(row, {});
}

// Joins the first and last cells of the row, in viewport coordinates. The result can reach beyond
// the visible part, so callers clip it where that matters. It is empty for a row outside the
// table.
QRect TableView::RowRect(int row) const {
    const int last = model_->columnCount() - 1;
    if (row < 0 || row >= model_->rowCount() || last < 0) {
        return {};
    }
    return visualRect(model_->index(row, 0)).united(visualRect(model_->index(row, last)));
}

// Not const, because it scrolls the row into sight first. The result is moved from viewport to
// table coordinates, which differ by the header and the frame.
QRect TableView::FocusedRowArea() {
    const int row = FocusedRow();
    if (row < 0) {
        return {};
    }
    scrollTo(model_->index(row, 0));
    // A row scrolled sideways still has its height in sight.
    return RowRect(row).intersected(viewport()->rect()).translated(viewport()->pos());
}

// The window's key delivery asks this before it takes Enter for the program. With a focused row
// the key stays here and keyPressEvent activates the row; without one the window may have it.
bool TableView::KeepsKey(const QKeyEvent& event) const {
    return IsEnter(event) && FocusedRow() >= 0;
}

// Every move ends in column 0 or leaves the current cell as it is. An empty table has nowhere to
// go and returns an invalid index.
QModelIndex TableView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const int count = model_->rowCount();
    if (count == 0) {
        return {};
    }
    switch (action) {
        case MoveLeft:
        case MoveRight:
            // The focus covers a whole row, so the left and right keys scroll the table sideways
            // instead of changing the cell.
            horizontalScrollBar()->triggerAction(action == MoveLeft
                                                     ? QAbstractSlider::SliderSingleStepSub
                                                     : QAbstractSlider::SliderSingleStepAdd);
            return currentIndex();
        // Home and End go to the first and last row, where Qt's table would stay in the row and
        // change the column.
        case MoveHome:
            return model_->index(0, 0);
        case MoveEnd:
            return model_->index(count - 1, 0);
        case MoveNext:
        case MovePrevious:
            // Only asked for the row a focus coming in lands on.
            return currentIndex().isValid() ? currentIndex() : model_->index(0, 0);
        default: {
            // Up, Down and the page keys keep Qt's own step; only the column is forced back to 0.
            const QModelIndex moved = QTableView::moveCursor(action, modifiers);
            return moved.isValid() ? model_->index(moved.row(), 0) : moved;
        }
    }
}

void TableView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    if (current.isValid() && current.column() != 0) {
        // A click on another cell: the focus goes to the row's first cell, which the nested
        // change handles.
        selectionModel()->setCurrentIndex(model_->index(current.row(), 0),
                                          QItemSelectionModel::NoUpdate);
        // The nested call has already done the rest of this method for the right cell. NoUpdate
        // leaves the selection to the click itself.
        return;
    }
    QTableView::currentChanged(current, previous);
    // A missing previous or current cell has row -1, for which RowRect gives an empty area.
    viewport()->update(RowRect(previous.row()));
    viewport()->update(RowRect(current.row()));
    const int row = current.isValid() ? current.row() : -1;
    // Compared with the remembered row because the previous cell can mislead. With the focus on
    // row 2, a click in column 3 of row 5 makes a nested change from (5, 3) to (5, 0): the same
    // row, yet focusedRow_ is still 2, so the move is noticed.
    if (row != focusedRow_) {
        // Updated during quiet changes as well, so that the user's next move is compared with the
        // row that really has the focus.
        focusedRow_ = row;
        if (!quiet_) {
            Post(ControlEventType::Change);
        }
    }
}

void TableView::keyPressEvent(QKeyEvent* event) {
    if (IsEnter(*event)) {
        if (FocusedRow() < 0) {
            // Left unaccepted, the key goes on to the parent widgets.
            event->ignore();
            return;
        }
        event->accept();
        Post(ControlEventType::RowActivated);
        return;
    }
    QTableView::keyPressEvent(event);
}

void TableView::mousePressEvent(QMouseEvent* event) {
    // Remembered so that a release counts as a right click only when the button also went down on
    // this table.
    rightPressed_ = event->button() == Qt::RightButton;
    QTableView::mousePressEvent(event);
}

void TableView::mouseReleaseEvent(QMouseEvent* event) {
    QTableView::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton && rightPressed_) {
        rightPressed_ = false;
        // Posted last, after Qt's own handling of the press and the release.
        Post(ControlEventType::RightClick);
    }
}

void TableView::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    // A double click on the empty space beside or below the rows activates nothing.
    if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid()) {
        Post(ControlEventType::RowActivated);
    }
}

void TableView::focusInEvent(QFocusEvent* event) {
    // The focus row the view gives itself coming in is no user action.
    Quietly([&] { QTableView::focusInEvent(event); });
}

// The frame is drawn after the cells so that they do not cover it, and only while the table has
// the focus.
void TableView::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    const int row = FocusedRow();
    if (!hasFocus() || row < 0) {
        return;
    }
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    // Clipped so that the frame closes at the visible edges: with columns totalling 900 pixels in
    // a 400-pixel viewport, it is 400 wide.
    frame.rect = RowRect(row).intersected(viewport()->rect());
    // Tells the style what lies behind the frame, so that it can choose a line that stands out on
    // selected and unselected rows.
    frame.backgroundColor =
        palette().color(IsRowSelected(row) ? QPalette::Highlight : QPalette::Base);
    QPainter painter(viewport());
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
}

}  // namespace platform::detail
