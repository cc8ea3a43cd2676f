// One queue of program events for all windows, filled from the toolkit's signals and events.
#pragma once

#include <string>
#include <vector>

#include "platform/keys.h"

namespace platform {

enum class EventKind {
    None,
    FilesDropped,  // source: the control; DroppedFiles(): one path per dropped item
    ControlEvent,  // source: the control; sub-type: a ControlEventType
    MenuEvent,     // source: the CommandId of the menu item or toolbar button
    CloseRequest,  // the user asked to close window EventWindow(); nothing was closed
    KeyPressed,    // source: the control with the focus (-1: none); key: what was pressed
    WindowSized,   // never queued: delivered to the procedure bound with BindSizeEvent
    WorkDone,      // source: the number the program gave a background work that has a result
};

enum class ControlEventType {
    None,
    LeftClick,
    LeftDoubleClick,
    RightClick,
    RightDoubleClick,
    DragStart,
    Change,
    FolderRefreshed,
    RowActivated,  // a table's row chosen with Enter or a double click (TableFocusedRow)
};

struct Event {
    EventKind kind = EventKind::None;
    int window = -1;
    int source = -1;
    ControlEventType type = ControlEventType::None;
    // One entry per dropped item, exactly as the drag source named it: a name may hold any
    // byte, a line feed included.
    std::vector<std::string> droppedFiles;
    // KeyPressed only: a stroke the window delivers (DeliverKeyStrokes).
    KeyStroke key;
};

// Blocks until an event is queued (the toolkit runs meanwhile: repaints, bound size
// procedures, modal dialogs), takes it and returns its kind.
EventKind WaitForEvent();
// The same, but gives up after `milliseconds` and returns EventKind::None.
EventKind WaitForEventFor(int milliseconds);

// The event taken last.
const Event& CurrentEvent();
int EventSource();
int EventWindow();
ControlEventType EventSubtype();
std::vector<std::string> DroppedFiles();

// Queues an event; the toolkit's widgets call it. Repeated Change reports of one control that
// are still waiting are merged.
void PostEvent(const Event& event);
bool HasPendingEvents();
// Queues an event from any thread (a background work telling that its result is ready): it
// joins the queue on the user-interface thread, in the order posted, and wakes a waiting loop.
void PostEventFromAnyThread(const Event& event);
void DiscardPendingEvents();

}  // namespace platform
