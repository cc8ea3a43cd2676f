// Inside the Win32 toolkit layer: the one way a message taken from the thread's queue is
// handled, by every loop of the layer that takes input.
#pragma once

#include <windows.h>

namespace platform::win32 {

// Key strokes a window delivers become KeyPressed events; Tab and Enter/Escape work in the
// layer's windows as in dialogs; everything else is translated and dispatched.
void HandleMessage(MSG& message);

// True when the stroke of this key message was taken as a program event (keys.cpp).
bool DeliverKeyStroke(const MSG& message);

// True when this was Tab or Shift+Tab in a window of the layer and the focus moved to the next
// control in the order of making (focus_order.cpp).
bool MoveFocusWithTab(const MSG& message);

// Hands the events that other threads posted to the program queue; the message window's
// procedure calls it when woken (events.cpp).
void TakeEventsFromOtherThreads();

// The hidden window that wakes the user-interface thread's pump; made by InitToolkit.
bool CreateMessageWindow();
void DestroyMessageWindow();
HWND MessageWindow();
// The message that tells the message window events are waiting.
UINT EventsWaitingMessage();

}  // namespace platform::win32
