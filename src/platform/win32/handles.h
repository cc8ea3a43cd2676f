// Inside the Win32 toolkit layer: each kind of system handle owned by exactly one object, which
// gives it back to the system when it goes. Kernel handles and COM references have their one
// owner each in files/win32/handles_win32.h; here are the windows' and the drawing's.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <type_traits>

#include "platform/files/win32/handles_win32.h"

namespace platform::win32 {

struct WindowCloser {
    void operator()(HWND window) const { DestroyWindow(window); }
};
struct GdiObjectCloser {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
struct IconCloser {
    void operator()(HICON icon) const { DestroyIcon(icon); }
};
struct MenuCloser {
    void operator()(HMENU menu) const { DestroyMenu(menu); }
};
struct ImageListCloser {
    void operator()(HIMAGELIST list) const { ImageList_Destroy(list); }
};
struct DcReleaser {
    void operator()(HDC dc) const { DeleteDC(dc); }
};

// Handles are pointers to opaque structures, so a unique_ptr of the structure owns them.
template <typename Handle, typename Closer>
using Unique = std::unique_ptr<std::remove_pointer_t<Handle>, Closer>;

using UniqueWindow = Unique<HWND, WindowCloser>;
using UniqueFont = Unique<HFONT, GdiObjectCloser>;
using UniqueBrush = Unique<HBRUSH, GdiObjectCloser>;
using UniqueBitmap = Unique<HBITMAP, GdiObjectCloser>;
using UniquePen = Unique<HPEN, GdiObjectCloser>;
using UniqueIcon = Unique<HICON, IconCloser>;
using UniqueMenu = Unique<HMENU, MenuCloser>;
using UniqueImageList = Unique<HIMAGELIST, ImageListCloser>;
using UniqueMemoryDc = Unique<HDC, DcReleaser>;

// Selects a GDI object into a device context for one scope.
class Selection {
public:
    Selection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~Selection() { SelectObject(dc_, previous_); }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

}  // namespace platform::win32
