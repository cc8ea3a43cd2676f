// Containers: a plain panel that holds controls, with an optional border and the program's
// background, which the controls inside show too.
#include <windows.h>

#include <oleacc.h>

#include "platform/controls.h"
#include "platform/win32/accessibility.h"
#include "platform/win32/colours.h"
#include "platform/win32/control_factory.h"
#include "platform/win32/layer.h"
#include "platform/win32/registry.h"

namespace platform {
namespace {

constexpr wchar_t kClassName[] = L"KorvelVireoContainer";

LRESULT CALLBACK ContainerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (win32::RouteToControl(message, wParam, lParam, result)) {
        return result;
    }
    switch (message) {
        case WM_ERASEBKGND: {
            RECT area{};
            GetClientRect(window, &area);
            FillRect(reinterpret_cast<HDC>(wParam), &area, win32::BackgroundBrushOf(window));
            return 1;
        }
        case WM_COMMAND:
        case WM_NOTIFY:
            // What no control here answers is the business of the window around.
            return SendMessageW(GetParent(window), message, wParam, lParam);
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

bool CreateContainer(int id, int x, int y, int width, int height, unsigned flags) {
    if (!win32::EnsureWindowClass(kClassName, ContainerProcedure, IDC_ARROW, nullptr)) {
        return false;
    }
    DWORD edge = WS_EX_CONTROLPARENT;
    if ((flags & kBorderSunken) != 0) {
        edge |= WS_EX_CLIENTEDGE;
    }
    const DWORD border = (flags & kBorderSingle) != 0 ? WS_BORDER : 0;
    HWND container =
        win32::MakeControl(id, edge, kClassName, {}, WS_CLIPCHILDREN | border, x, y, width, height);
    if (container == nullptr) {
        return false;
    }
    // Readers would call a plain window inside a window a window of its own.
    win32::SetAccessibleRole(container, ROLE_SYSTEM_PANE);
    return true;
}

void BeginContainer(int id) {
    if (HWND container = win32::ControlHandle(id)) {
        win32::PushContainer(container);
    }
}

void EndContainer() {
    win32::PopContainer();
}

}  // namespace platform
