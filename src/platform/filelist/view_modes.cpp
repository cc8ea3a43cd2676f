#include "platform/filelist/view_modes.h"

#include "platform/filelist.h"
#include "platform/filelist/views.h"

namespace platform::filelist {

void ConfigureIconsView(IconsView& view, int mode) {
    view.setUpdatesEnabled(false);
    switch (mode) {
        case kViewLargeIcons:
            // Big icons with the name below, arranged in rows that follow the width.
            view.setViewMode(QListView::IconMode);
            view.setFlow(QListView::LeftToRight);
            view.setIconSize(QSize(32, 32));
            view.setGridSize(QSize(96, 68));
            view.setWordWrap(true);
            break;
        case kViewSmallIcons:
            // Small icons with the name beside, in rows of equal cells.
            view.setViewMode(QListView::ListMode);
            view.setFlow(QListView::LeftToRight);
            view.setIconSize(QSize(16, 16));
            view.setGridSize(QSize(166, 22));
            view.setWordWrap(false);
            break;
        default:
            // Columns read top to bottom, each as wide as its longest name.
            view.setViewMode(QListView::ListMode);
            view.setFlow(QListView::TopToBottom);
            view.setIconSize(QSize(16, 16));
            view.setGridSize(QSize());
            view.setWordWrap(false);
            break;
    }
    // Uniform sizes would give every cell the size of the first row, "..", and cut the names.
    view.setUniformItemSizes(false);
    view.setWrapping(true);
    view.setMovement(QListView::Static);
    view.setResizeMode(QListView::Adjust);
    view.setUpdatesEnabled(true);
}

}  // namespace platform::filelist
