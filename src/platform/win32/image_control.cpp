// Image controls: a picture drawn at the control's top-left corner, blended over the background
// the control shows; the control takes the picture's size.
#include <windows.h>

#include <oleacc.h>

#include "platform/controls.h"
#include "platform/images.h"
#include "platform/win32/accessibility.h"
#include "platform/win32/colours.h"
#include "platform/win32/control_factory.h"
#include "platform/win32/handles.h"
#include "platform/win32/layer.h"
#include "platform/win32/registry.h"

namespace platform {
namespace {

constexpr wchar_t kClassName[] = L"KorvelVireoImage";

// Serves both WM_PAINT and WM_PRINTCLIENT. The background is filled first, so it shows through
// transparent pixels, and stands alone when there is no bitmap.
void Draw(HWND window, HDC dc) {
    RECT area{};
    GetClientRect(window, &area);
    FillRect(dc, &area, win32::BackgroundBrushOf(window));
    // The picture's handle is the window's own datum, set when it was made.
    const auto image = static_cast<ImageHandle>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (HBITMAP bitmap = win32::BitmapOf(image)) {
        win32::UniqueMemoryDc source(CreateCompatibleDC(dc));
        // Declared after `source`, so destroyed before it: the bitmap is deselected before its
        // context is deleted.
        win32::Selection picked(source.get(), bitmap);
        // The constant alpha of 255 leaves the blending to each pixel's own alpha. AC_SRC_ALPHA
        // needs colours already multiplied by alpha, which is how BitmapOf makes them.
        const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        GdiAlphaBlend(dc, 0, 0, ImageWidth(image), ImageHeight(image), source.get(), 0, 0,
                      ImageWidth(image), ImageHeight(image), blend);
    }
}

LRESULT CALLBACK ImageProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_NCCREATE: {
            const auto* created = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            // The creation parameter is the image number itself carried in a pointer, never an
            // address to follow.
            SetWindowLongPtrW(window, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(created->lpCreateParams));
            break;
        }
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            Draw(window, BeginPaint(window, &paint));
            EndPaint(window, &paint);
            return 0;
        }
        case WM_PRINTCLIENT:
            Draw(window, reinterpret_cast<HDC>(wParam));
            return 0;
        default:
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

bool CreateImageControl(int id, int x, int y, int width, int height, ImageHandle image) {
    if (!win32::EnsureWindowClass(kClassName, ImageProcedure, IDC_ARROW, nullptr)) {
        return false;
    }
    // A known picture overrides the given size, which counts only without one.
    if (IsImage(image)) {
        width = ImageWidth(image);
        height = ImageHeight(image);
    } else {
        // Draw looks the number up at each paint. An unknown number kept here, say 5 while three
        // pictures exist, would start showing the fifth picture once it was made.
        image = 0;
    }
    HWND picture = win32::MakeControl(id, 0, kClassName, {}, 0, x, y, width, height,
                                      reinterpret_cast<void*>(static_cast<INT_PTR>(image)));
    if (picture == nullptr) {
        return false;
    }
    win32::SetAccessibleRole(picture, ROLE_SYSTEM_GRAPHIC);
    return true;
}

}  // namespace platform
