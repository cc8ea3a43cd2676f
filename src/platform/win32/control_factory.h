// Inside the Win32 toolkit layer: how the parts of controls.h make their windows.
#pragma once

#include <windows.h>

#include <string>

#include "platform/events.h"

namespace platform::win32 {

// Makes a child window of CurrentControlParent() at the program's client coordinates and
// registers it as control `id`, answering its colours; nullptr when there is no parent or the
// system refuses.
HWND MakeControl(int id, DWORD extendedStyle, const wchar_t* windowClass, const std::wstring& text,
                 DWORD style, int x, int y, int width, int height, void* creationData = nullptr);

// The answer to a WM_CTLCOLOR* message about `control`, as every control's handler gives it.
bool AnswerColourMessage(HWND control, UINT message, WPARAM wParam, LRESULT& result);

// Keeps the program's text of a control beside the text it shows.
void KeepProgramText(HWND control, const std::string& text, const std::wstring& shown);

// Queues a left click of the control, as a click of the user reports it.
void PostClick(HWND control);
// Queues a ControlEvent of the control, in the window it lies in.
void PostControlEvent(HWND control, ControlEventType type);

}  // namespace platform::win32
