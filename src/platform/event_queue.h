// The program's one event queue behind events.h, shared by the toolkit sides, which each wait
// in their own way for it to fill. Only the toolkit layer uses it; on its user-interface thread.
#pragma once

#include "platform/events.h"

namespace platform::queue {

bool Empty();
// Queues the event, unless it is a Change report of a control whose last report still waits
// (the two are one); true when the queue was empty before, so a waiting loop needs waking.
bool Push(const Event& event);
// Takes the event at the front as the current one, or makes the current one EventKind::None
// when nothing waits; its kind.
EventKind TakeFrontOrNone();
// Whether a close request of `window` waits in the queue.
bool HoldsCloseRequestOf(int window);

}  // namespace platform::queue
