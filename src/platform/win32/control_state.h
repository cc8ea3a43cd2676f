// Inside the Win32 toolkit layer: what the layer keeps about one child window (a registered
// control, or any window that has a parent-message handler), attached to the window itself.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/types.h"
#include "platform/win32/handles.h"
#include "platform/win32/layer.h"

namespace platform::win32 {

struct ControlState {
    int id = -1;
    int window = -1;
    ParentMessageHandler parentMessages;
    KeyKeeper keeper;
    // The program's own text, kept beside what the control shows: what it gave comes back byte
    // for byte as long as the control still shows it.
    std::optional<std::string> programText;
    std::wstring shownText;
    std::optional<Rgb> background;
    UniqueBrush backgroundBrush;
    std::optional<Rgb> textColour;
    // The colour the text is drawn in for now, before textColour (a hovered link).
    std::optional<Rgb> shownTextColour;
    // A read-only field that keeps its text in sight (fitting_field.h): the font the program
    // chose, and its narrow twin once a text needed it.
    bool fitsText = false;
    HFONT chosenFont = nullptr;
    UniqueFont narrowFont;
    std::string toolTip;
    std::string accessibleName;
    std::string accessibleDescription;
    // Called when the owning top-level window changed size: toolbars and status bars follow its
    // width by themselves.
    std::function<void(int clientWidth, int clientHeight)> followWindowSize;
    // When the control was made, counted over all controls: the focus goes from control to
    // control in this order.
    int made = 0;
    // Called as the window goes, for the parts that keep a table of their own windows.
    std::function<void()> whenDestroyed;
};

// The state attached to `window`, nullptr when it has none.
ControlState* StateOf(HWND window);
// The state attached to `window`, attached now when it had none; it ends with the window.
ControlState& EnsureState(HWND window);

}  // namespace platform::win32
