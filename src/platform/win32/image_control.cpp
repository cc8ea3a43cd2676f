// Image controls: a picture drawn at the control's top-left corner, blended over the background
// the control shows; the control takes the picture's size.
#include <windows.h>

#include <oleacc.h>

#include <memory>

#include "platform/controls.h"
#include "platform/images.h"
#include "platform/win32/accessibility.h"
#include "platform/win32/colours.h"
#include "platform/win32/control_factory.h"
#include "platform/win32/handles.h"
#include "platform/win32/layer.h"
#include "platform/win32/registry.h"
#include "platform/win32/window_object.h"

namespace platform {
namespace {

constexpr wchar_t kClassName[] = L"KorvelVireoImage";

// The picture's handle is the window's own, given when it was made.
class Picture : public win32::WindowObject {
public:
    explicit Picture(ImageHandle image) : image_(image) {}

private:
    LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case WM_ERASEBKGND:
                // Draw covers the whole area, so a separate erase would only flicker.
                return 1;
            case WM_PAINT: {
                PAINTSTRUCT paint;
                Draw(BeginPaint(Window(), &paint));
                EndPaint(Window(), &paint);
                return 0;
            }
            case WM_PRINTCLIENT:
                // The sender supplies the device context here, so there is no BeginPaint or
                // EndPaint around the drawing.
                Draw(reinterpret_cast<HDC>(wParam));
                return 0;
            default:
                return PassOn(message, wParam, lParam);
        }
    }

    void Draw(HDC dc) const {
        RECT area{};
        GetClientRect(Window(), &area);
        // The background has to be there first, since the picture is blended with what the device
        // context already holds. Without a bitmap it is all that shows.
        FillRect(dc, &area, win32::BackgroundBrushOf(Window()));
        if (HBITMAP bitmap = win32::BitmapOf(image_)) {
            win32::UniqueMemoryDc source(CreateCompatibleDC(dc));
            // Declared after the memory context, so it goes first: the bitmap is deselected before
            // that context is deleted.
            win32::Selection picked(source.get(), bitmap);
            // The constant 255 leaves the strength to each pixel's alpha, whose colours must
            // already be multiplied by it. Stored red 128 with alpha 128 over red 200 gives 128 +
            // 200 x 127 / 255, about 228.
            const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
            GdiAlphaBlend(dc, 0, 0, ImageWidth(image_), ImageHeight(image_), source.get(), 0, 0,
                          ImageWidth(image_), ImageHeight(image_), blend);
        }
    }

    const ImageHandle image_;
};

}  // namespace

bool CreateImageControl(int id, int x, int y, int width, int height, ImageHandle image) {
    if (!win32::EnsureWindowClass(kClassName, win32::WindowObject::ClassProcedure, IDC_ARROW,
                                  nullptr)) {
        return false;
    }
    // A known picture overrides the size asked for: a 32 x 32 picture in a 100 x 20 request makes
    // a 32 x 32 control. Otherwise the requested size stays.
    if (IsImage(image)) {
        width = ImageWidth(image);
        height = ImageHeight(image);
    } else {
        // An unknown number is not kept, so a picture that gets this number later cannot turn up
        // in this control.
        image = 0;
    }
    win32::WindowSeed seed = win32::WindowSeed::Owned(std::make_unique<Picture>(image));
    HWND picture = win32::MakeControl(id, 0, kClassName, {}, 0, x, y, width, height, &seed);
    if (picture == nullptr) {
        return false;
    }
    win32::SetAccessibleRole(picture, ROLE_SYSTEM_GRAPHIC);
    return true;
}

}  // namespace platform
