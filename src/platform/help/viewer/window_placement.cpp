#include "platform/help/viewer/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace platform::help {

QPoint PlacementOver(const QRect& owner, QSize size, const QRect& available) {
    QRect placed(QPoint(), size);
    placed.moveCenter(owner.center());
    // Right and bottom edges first, so that the top-left corner wins when both cannot be in.
    placed.moveRight(std::min(placed.right(), available.right()));
    placed.moveBottom(std::min(placed.bottom(), available.bottom()));
    placed.moveLeft(std::max(placed.left(), available.left()));
    placed.moveTop(std::max(placed.top(), available.top()));
    return placed.topLeft();
}

void PlaceWindow(QWidget& window, const std::optional<QRect>& owner) {
    QScreen* screen = owner ? QGuiApplication::screenAt(owner->center()) : nullptr;
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return;
    }
    const QRect available = screen->availableGeometry();
    // Before the window is shown its frame is not known; its size stands for it.
    window.move(PlacementOver(owner.value_or(available), window.size(), available));
}

}  // namespace platform::help
