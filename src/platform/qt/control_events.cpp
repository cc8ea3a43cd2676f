/*
 * Takes ownership of newly made widgets, registering them while there is a current parent and
 * deleting them otherwise, and queues what the user did under the number of the widget's window.
 */
#include "platform/qt/control_events.h"

#include "platform/qt/registry.h"

namespace platform::detail {

bool PlaceNewControl(int id, QWidget* widget, int x, int y, int width, int height) {
    if (CurrentControlParent() == nullptr) {
        delete widget;
        return false;
    }
    RegisterControl(id, widget, x, y, width, height);
    return true;
}

void PostControlEvent(int id, const QWidget* widget, ControlEventType type) {
    Event report;
    report.kind = EventKind::ControlEvent;
    report.window = WindowNumberOf(widget);
    report.source = id;
    report.type = type;
    PostEvent(report);
}

}  // namespace platform::detail
