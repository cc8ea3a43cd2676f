// Inside the Win32 toolkit layer: the background and text colours of controls, answered to the
// system through WM_CTLCOLOR* and used by the layer's own drawn controls. A control without a
// background of its own shows the background of the control it lies in.
#pragma once

#include <windows.h>

namespace platform::win32 {

// Answers a WM_CTLCOLOR* message about `control`: sets the text and background colours in
// `dc` and gives the brush. False when neither the control nor a control it lies in has a
// colour of the program's, so the system draws it as usual.
bool AnswerControlColour(HWND control, UINT message, HDC dc, LRESULT& result);

// The brush of the background `window` shows: its own, or that of the nearest control it lies
// in that has one, or the system's face colour.
HBRUSH BackgroundBrushOf(HWND window);

}  // namespace platform::win32
