#include "commands/event_loop.h"

#include "commands/dispatch_table.h"
#include "platform/events.h"

namespace vireo {

bool DispatchEvent() {
    // A copy: a handler's nested loop (the About window's) takes further events meanwhile, and
    // the close request it may end on is not this loop's.
    const platform::Event event = platform::CurrentEvent();
    const Route route = RouteOf(event);
    if (route.onPanel != nullptr) {
        route.onPanel(route.panel);
    } else if (route.withoutPanel != nullptr) {
        route.withoutPanel();
    }
    return event.kind != platform::EventKind::CloseRequest;
}

void MainEventLoop() {
    do {
        platform::WaitForEvent();
    } while (DispatchEvent());
}

}  // namespace vireo
