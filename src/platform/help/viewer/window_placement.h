// Where the help viewer's window opens: over the explorer's main window, as a window of the
// program would, inside the screen's free area.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

class QWidget;

namespace platform::help {

// The top-left corner of a window of `size` centred over `owner`, moved inside `available`
// (left and top edges first when it cannot fit whole).
QPoint PlacementOver(const QRect& owner, QSize size, const QRect& available);

// Moves `window` (not shown yet) over `owner`, or to the middle of the main screen without one.
void PlaceWindow(QWidget& window, const std::optional<QRect>& owner);

}  // namespace platform::help
