/*
 * Turns the mouse, keyboard and drag events of a Qt list or tree view into calls on ViewEvents,
 * whose implementer decides what opening, dragging and dropping do. Both views share the
 * ExplorerView template, which hands on to the Qt base class the presses and keys it does not take
 * itself, so ordinary selection and movement stay Qt's. The concrete views add their settings on
 * top, and the column view also paints grid lines and shows tooltips for cut cells. The events
 * object is held by reference and must outlive the views' use of it.
 */
#include "platform/filelist/views.h"

#include <QDragEnterEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <algorithm>

#include "platform/filelist/file_model.h"

namespace platform::filelist {
namespace {

// The selection keeps its colour when the list loses the focus, as in the shell's lists.
void KeepSelectionVisible(QWidget* view) {
    QPalette colours = view->palette();
    // Background and text colour change as a pair, so that selected text stays readable on the
    // colour behind it.
    for (auto role : {QPalette::Highlight, QPalette::HighlightedText}) {
        colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
    }
    view->setPalette(colours);
}

template <typename View>
void CommonSettings(View* view) {
    view->setFrameShape(QFrame::NoFrame);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Dragging is reported, never started by the view; drops are taken once EnableFileDrop.
    view->setDragDropMode(QAbstractItemView::DragOnly);
    view->setDefaultDropAction(Qt::CopyAction);
    KeepSelectionVisible(view);
}

// Items laid out in equal cells (small icons) stay inside their cell: a longer name is cut
// with an ellipsis instead of running under the next item.
class CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(QListView* view) : QStyledItemDelegate(view), view_(view) {}

    // The width is capped at the cell less the spacing on both sides: a cell 200 wide with a
    // spacing of 2 leaves 196. Icon mode, or a view without a grid size, keeps Qt's own measure.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        const QSize cell = view_->gridSize();
        if (view_->viewMode() == QListView::ListMode && cell.isValid()) {
            size.setWidth(std::min(size.width(), cell.width() - 2 * view_->spacing()));
        }
        return size;
    }

private:
    QListView* view_;
};

// The Enter key of the number pad arrives with KeypadModifier set, which is masked out so that
// both keys count as plain. Shift, Ctrl or Alt make the answer false.
bool IsEnter(const QKeyEvent& event) {
    const Qt::KeyboardModifiers held = event.modifiers() & ~Qt::KeypadModifier;
    return (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) &&
           held == Qt::NoModifier;
}

// Null when the view has no model yet or one of another class, so callers test the result.
const FileModel* RowsOf(const QAbstractItemView& view) {
    return qobject_cast<const FileModel*>(view.model());
}

}  // namespace

template <typename Base>
bool ExplorerView<Base>::KeepsKey(const QKeyEvent& event) const {
    return IsEnter(event) && events_.FocusOnFolder();
}

template <typename Base>
void ExplorerView<Base>::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        rightPressed_ = true;
        // The focus moves before the press is reported, so the quiet period of focusInEvent is
        // over when RightPressed changes the selection. The base class never sees this press and
        // neither selects nor starts a drag from it.
        this->setFocus(Qt::MouseFocusReason);
        events_.RightPressed(this->indexAt(event->position().toPoint()));
        event->accept();
        return;
    }
    Base::mousePressEvent(event);
}

template <typename Base>
void ExplorerView<Base>::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        event->accept();
        // Only a release whose press came through mousePressEvent counts. The second release of a
        // right double click has none, as that press arrives as a double click, so it reports no
        // further click.
        if (rightPressed_) {
            rightPressed_ = false;
            events_.RightClicked();
        }
        return;
    }
    // The base class goes first because it can still change the selection on release; LeftClicked
    // then finds the final one.
    Base::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) {
        events_.LeftClicked();
    }
}

// Qt's own double-click handling is left out, so a row is opened once, through Activated. Over
// empty space the index is invalid.
template <typename Base>
void ExplorerView<Base>::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::RightButton) {
        events_.RightDoubleClicked();
    } else if (event->button() == Qt::LeftButton) {
        events_.Activated(this->indexAt(event->position().toPoint()));
    }
}

template <typename Base>
void ExplorerView<Base>::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        // The focus row as the list keeps it: the same row KeepsKey looked at.
        const FileModel* rows = RowsOf(*this);
        events_.Activated(rows != nullptr ? rows->index(events_.FocusRow(), 0) : QModelIndex());
        return;
    }
    // Backspace goes up one folder, as the ".." row does.
    if (event->key() == Qt::Key_Backspace && event->modifiers() == Qt::NoModifier) {
        event->accept();
        events_.ParentActivated();
        return;
    }
    Base::keyPressEvent(event);
}

// Qt's handler may make a row current when none is. The quiet flag encloses just that call, so
// that the next change counts as the user's again.
template <typename Base>
void ExplorerView<Base>::focusInEvent(QFocusEvent* event) {
    events_.SetQuiet(true);
    Base::focusInEvent(event);
    events_.SetQuiet(false);
}

template <typename Base>
void ExplorerView<Base>::startDrag(Qt::DropActions) {
    // The program decides what is dragged and starts the drag itself.
    events_.DragStarted();
}

// An enter event is also a move event, so one helper answers both. Without an accepted enter, Qt
// would deliver neither moves nor the drop.
template <typename Base>
void ExplorerView<Base>::dragEnterEvent(QDragEnterEvent* event) {
    OfferCopy(event);
}

template <typename Base>
void ExplorerView<Base>::dragMoveEvent(QDragMoveEvent* event) {
    OfferCopy(event);
}

template <typename Base>
void ExplorerView<Base>::OfferCopy(QDragMoveEvent* event) {
    // Local files only, and always as a copy, whatever the source proposes.
    if (events_.AcceptsDrop(event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

// The base class is not told, since it saw neither the enter nor the moves and has no drag state
// to clear.
template <typename Base>
void ExplorerView<Base>::dragLeaveEvent(QDragLeaveEvent* event) {
    event->accept();
}

template <typename Base>
void ExplorerView<Base>::dropEvent(QDropEvent* event) {
    if (!events_.AcceptsDrop(event->mimeData())) {
        event->ignore();
        return;
    }
    // The action is set before the event is accepted, so the source learns of a copy and does not
    // remove its files as after a move.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    events_.Dropped(event->mimeData());
}

// The member bodies are in this source file, so other files can link only to the instantiations
// named here; a further base class needs its own line.
template class ExplorerView<QListView>;
template class ExplorerView<QTreeView>;

IconsView::IconsView(ViewEvents& events) : ExplorerView<QListView>(events) {
    CommonSettings(this);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    // Rows are laid out in portions with event handling in between, so a large folder does not
    // block the window: 5000 rows take portions of 2000, 2000 and 1000.
    setLayoutMode(QListView::Batched);
    setBatchSize(2000);
    // setItemDelegate takes no ownership; the delegate is freed as a child of the view.
    setItemDelegate(new CellDelegate(this));
    setTextElideMode(Qt::ElideRight);
}

DetailsView::DetailsView(ViewEvents& events) : ExplorerView<QTreeView>(events) {
    CommonSettings(this);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    // Lets the tree measure one row and use its height for the rest, which holds only while the
    // rows are equally high.
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setIconSize(QSize(16, 16));
    header()->setSectionsClickable(true);
    header()->setSectionsMovable(false);
    header()->setSortIndicatorShown(true);
    header()->setStretchLastSection(false);
    header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void DetailsView::SetGridLines(bool on) {
    gridLines_ = on;
    viewport()->update();
}

void DetailsView::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    QTreeView::drawRow(painter, option, index);
    if (!gridLines_) {
        return;
    }
    painter->save();
    painter->setPen(QColor(0xd8, 0xd8, 0xd8));
    const QRect r = option.rect;
    painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    const QHeaderView* columns = header();
    for (int section = 0; section < columns->count(); ++section) {
        // The viewport position already includes horizontal scrolling. A column at 100 that is 80
        // wide gets its line at 179, its last pixel, so the line stays inside the column.
        const int x = columns->sectionViewportPosition(section) + columns->sectionSize(section) - 1;
        painter->drawLine(x, r.top(), x, r.bottom());
    }
    painter->restore();
}

bool DetailsView::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip) {
        return QTreeView::viewportEvent(event);
    }
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex cell = indexAt(help->pos());
    const QString text = cell.data(Qt::DisplayRole).toString();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QRect shown = visualRect(cell);
    // An invalid cell yields an empty text and rectangle, so reading them before this test does no
    // harm. A text that needs 240 pixels in a cell of 180 gets a tooltip; one that needs exactly
    // 180 does not.
    if (!cell.isValid() || text.isEmpty() ||
        itemDelegateForIndex(cell)->sizeHint(option, cell).width() <= shown.width()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // Given the cell's rectangle, Qt hides the tooltip as soon as the mouse leaves that cell.
    QToolTip::showText(help->globalPos(), text, viewport(), shown);
    return true;
}

}  // namespace platform::filelist
