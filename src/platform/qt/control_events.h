// Inside the toolkit layer: how the controls the user sets (tables, edit fields, check boxes and
// radio buttons) join the window being built and report what the user did.
#pragma once

#include <QWidget>

#include "platform/events.h"

namespace platform::detail {

// Registers `widget` as control `id` of the current parent (RegisterControl); false, with the
// widget deleted, when there is no window to put it in.
bool PlaceNewControl(int id, QWidget* widget, int x, int y, int width, int height);

// Queues a ControlEvent of control `id`, in the window `widget` lies in.
void PostControlEvent(int id, const QWidget* widget, ControlEventType type);

}  // namespace platform::detail
