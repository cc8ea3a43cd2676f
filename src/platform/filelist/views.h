// The two views of a list (icons and lines, columns) with the explorer's mouse and keyboard
// behaviour; what the user did goes to the list through ViewEvents.
#pragma once

#include <QListView>
#include <QTreeView>

#include "platform/qt/key_keeper.h"

class QMimeData;

namespace platform::filelist {

class ViewEvents {
public:
    virtual ~ViewEvents() = default;
    // Double click or Enter on `index` (invalid: none).
    virtual void Activated(const QModelIndex& index) = 0;
    // Backspace: up one folder, as the ".." row goes.
    virtual void ParentActivated() = 0;
    // Right press: the row under the mouse (invalid: none) should become the selection.
    virtual void RightPressed(const QModelIndex& index) = 0;
    virtual void LeftClicked() = 0;
    virtual void RightClicked() = 0;
    virtual void RightDoubleClicked() = 0;
    virtual void DragStarted() = 0;
    // Whether the drag's data may be dropped; a drop hands over the accepted data.
    virtual bool AcceptsDrop(const QMimeData* data) const = 0;
    virtual void Dropped(const QMimeData* data) = 0;
    // Changes the view makes on its own (a focus row on focus-in) are no user action.
    virtual void SetQuiet(bool quiet) = 0;
    // The focus row as the program or the user set it last (-1: none), even before the view
    // was told of it; whether it is a row that opens a folder.
    virtual int FocusRow() const = 0;
    virtual bool FocusOnFolder() const = 0;
};

// Mouse, keyboard and drop handling shared by both views.
template <typename Base>
class ExplorerView : public Base, public detail::KeyKeeper {
public:
    explicit ExplorerView(ViewEvents& events) : events_(events) {}
    // The pending layout now, so that a scroll position can be set on it.
    void LayOutNow() { this->executeDelayedItemsLayout(); }
    // Enter on a folder row opens it here, whatever the window does with Enter elsewhere.
    bool KeepsKey(const QKeyEvent& event) const override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void OfferCopy(QDragMoveEvent* event);

    ViewEvents& events_;
    bool rightPressed_ = false;
};

class IconsView : public ExplorerView<QListView> {
public:
    explicit IconsView(ViewEvents& events);
};

class DetailsView : public ExplorerView<QTreeView> {
public:
    explicit DetailsView(ViewEvents& events);
    void SetGridLines(bool on);
    bool HasGridLines() const { return gridLines_; }

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;
    // A cell whose text is cut shows it whole in a tooltip.
    bool viewportEvent(QEvent* event) override;

private:
    bool gridLines_ = false;
};

}  // namespace platform::filelist
