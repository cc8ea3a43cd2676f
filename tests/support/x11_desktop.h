// The X display as any other client sees it: the order in which the window manager stacks its
// windows, the window that has the keyboard focus, and keys typed on the display's keyboard.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support::x11 {

using WindowId = std::uint32_t;

// The windows the window manager manages, from the bottom up, as it publishes them
// (_NET_CLIENT_LIST_STACKING); empty without a window manager.
std::vector<WindowId> StackingOrder();
// The managed window that has the keyboard focus (not its frame nor a part of it), 0 for none.
WindowId FocusedWindow();
// Types `keys` ("Return", "shift+Delete", "Tab Return") on the display's keyboard as a user
// types them: they go to the window that has the focus, whichever it is.
void TypeKeys(const std::string& keys);
// A click of the display's mouse inside `window`, near its top-left corner, as a user clicks.
void ClickInside(WindowId window);

}  // namespace testing_support::x11
