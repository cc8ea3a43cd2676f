// Where a file list's focused row is shown, for a menu opened from the keyboard.
#include <algorithm>

#include "platform/filelist.h"
#include "platform/filelist/file_list_widget.h"

namespace platform {

Geometry FileListFocusedRowArea(int id) {
    auto* list = filelist::FileListOf(id);
    if (list == nullptr) {
        return {};
    }
    QAbstractItemView* view = list->CurrentView();
    // The selection as the program set it, with the focus row the program or the user set.
    list->Selection();
    const QModelIndex focused = list->Model().index(list->FocusRow(), 0);
    QRect area = list->rect();
    const QWidget* shownIn = list;
    if (focused.isValid()) {
        view->scrollTo(focused);
        // A row scrolled sideways out of sight still has its height in sight.
        const QRect shown = view->viewport()->rect();
        area = view->visualRect(focused);
        area.setLeft(std::clamp(area.left(), shown.left(), shown.right()));
        area.setRight(std::clamp(area.right(), area.left(), shown.right()));
        shownIn = view->viewport();
    }
    const QPoint topLeft = shownIn->mapTo(list->window(), area.topLeft());
    return Geometry{topLeft.x(), topLeft.y(), area.width(), area.height()};
}

}  // namespace platform
