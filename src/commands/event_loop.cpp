#include "commands/event_loop.h"

#include "app/ids.h"
#include "commands/dispatch_table.h"
#include "commands/key_table.h"
#include "commands/tool_work.h"
#include "platform/events.h"

namespace vireo {

bool DispatchEvent() {
    // A copy: a handler's nested loop (the About window's) takes further events meanwhile, and
    // the close request it may end on is not this loop's.
    const platform::Event event = platform::CurrentEvent();
    if (event.kind == platform::EventKind::KeyPressed) {
        if (event.window == ids::kMainWindow) {
            HandleKeyPress(event);
        }
        return true;
    }
    const Route route = RouteOf(event);
    const bool routed = route.onPanel != nullptr || route.withoutPanel != nullptr;
    if (route.onPanel != nullptr) {
        route.onPanel(route.panel);
    } else if (route.withoutPanel != nullptr) {
        route.withoutPanel();
    }
    FollowBackupTools();
    // A close request that no window of the tools took is the main window's.
    return event.kind != platform::EventKind::CloseRequest || routed;
}

void MainEventLoop() {
    EnableKeyboard();
    do {
        platform::WaitForEvent();
    } while (DispatchEvent());
    EndBackupTools();
}

}  // namespace vireo
