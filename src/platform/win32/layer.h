// Inside the Win32 toolkit layer: what its parts (windows and controls, dialogs, the file list)
// share. Only files under src/platform include it.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

#include "platform/events.h"
// The conversion of text between the program's UTF-8 and UTF-16: WideText, WidePath, Utf8.
#include "platform/files/win32/win32_paths.h"
#include "platform/keys.h"
#include "platform/types.h"

namespace platform::win32 {

// Top-level windows by number: nullptr / -1 when unknown.
HWND WindowHandle(int window);
int WindowNumberOf(HWND window);

// Controls by number. ControlIdOf also answers for a window inside a control (the edit field
// of a combined control): the nearest registered control it belongs to, -1 when none.
HWND ControlHandle(int id);
int ControlIdOf(HWND control);
// The window the control was made for, -1 when unknown.
int ControlWindow(int id);

// Where a control made now goes: the window chosen by UseWindowForControls (or opened last),
// or the container opened by BeginContainer.
HWND CurrentControlParent();
int CurrentControlWindow();

// A control made by any part of the layer joins the tables: an existing control of that number
// is destroyed first, the new one gets the default font and is shown. Controls are made with
// CreateWindowExW on CurrentControlParent() at the program's client coordinates, with the id as
// their child identifier.
void RegisterControl(int id, HWND control);

// The system's message font at 8 points, the font of every control unless the program sets one.
HFONT DefaultFont();

// Messages a parent receives about a child (WM_COMMAND, WM_NOTIFY, WM_DRAWITEM, WM_MEASUREITEM,
// WM_CTLCOLOR*, WM_CONTEXTMENU) go to the handler of the child that sent them: every window
// procedure of the layer offers them to RouteToControl first. A handler returns true when it
// answered, with the answer in `result`. Any window may have one, registered or not (a
// toolbar's tooltip window). A control that needs its own messages subclasses itself.
using ParentMessageHandler =
    std::function<bool(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)>;
void SetParentMessageHandler(HWND control, ParentMessageHandler handler);
bool RouteToControl(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

// Pictures made by CreateImageFromRgba, made once per picture and owned by the layer; nullptr
// for an unknown handle. The bitmap is a 32-bit top-down DIB section with premultiplied alpha,
// for AlphaBlend, image lists and menus.
HICON IconOf(ImageHandle image);
HBITMAP BitmapOf(ImageHandle image);

// Events are queued with platform::PostEvent on the user-interface thread. A worker thread that
// must report (a folder watcher) uses this instead: the event is queued on the user-interface
// thread, whose message pump it wakes.
void PostEventFromAnyThread(const Event& event);

// ---- Beyond the shared list: small helpers the parts use alike ----------------------------

// The program's text as a control shows it: "\r", "\n" and "\r\n" each end a line ("\r\n").
std::wstring DisplayText(const std::string& text);

COLORREF ColourRef(Rgb colour);

// A control that uses some of the key strokes its window delivers to the program (a file list
// opens a folder row on Enter) says so here; asked while it, or a window inside it, has the
// focus. True keeps the stroke in the control.
using KeyKeeper = std::function<bool(const KeyStroke& stroke)>;
void SetKeyKeeper(HWND control, KeyKeeper keeper);

// A popup menu shows from its owner window's own message, in the system's menu loop, once a
// loop of the program runs; the call that asked for it has returned long before. Where it was
// asked to show: its top-left corner on the screen (the system may move it to keep it on the
// screen); false when the menu is neither shown nor waiting to be.
bool MenuPlacement(int menu, POINT& topLeft);

}  // namespace platform::win32
