// The shell's small icon of a folder, handed to the toolkit as RGBA pixels.
#include <windows.h>
// shellapi.h needs the types of windows.h.
#include <shellapi.h>

#include <vector>

#include "platform/files/win32/win32_paths.h"
#include "platform/images.h"
#include "platform/shell.h"

namespace platform {
namespace {

// The icon's colour bitmap as straight RGBA, rows top to bottom; icons without an alpha
// channel take it from their mask.
bool IconPixels(HICON icon, int& width, int& height, std::vector<std::uint8_t>& rgba) {
    // GetIconInfo makes copies of both bitmaps that the caller must delete, so every path after
    // this call has to reach the two DeleteObject calls below.
    ICONINFO info{};
    if (!GetIconInfo(icon, &info)) {
        return false;
    }
    BITMAP bitmap{};
    // A black-and-white icon has no colour bitmap, only a mask; it is reported as unreadable.
    const bool sized = info.hbmColor != nullptr &&
                       GetObjectW(info.hbmColor, sizeof bitmap, &bitmap) == sizeof bitmap;
    bool read = false;
    if (sized && bitmap.bmWidth > 0 && bitmap.bmHeight > 0) {
        width = bitmap.bmWidth;
        height = bitmap.bmHeight;
        BITMAPINFO request{};
        request.bmiHeader.biSize = sizeof request.bmiHeader;
        request.bmiHeader.biWidth = width;
        request.bmiHeader.biHeight = -height;  // top-down rows
        request.bmiHeader.biPlanes = 1;
        request.bmiHeader.biBitCount = 32;
        request.bmiHeader.biCompression = BI_RGB;
        // Rows of 32-bit pixels need no padding, so a row is exactly width * 4 bytes. The cast
        // comes first so that the product is computed as size_t.
        std::vector<std::uint8_t> bgra(static_cast<std::size_t>(width) * height * 4);
        std::vector<std::uint8_t> mask(bgra.size());
        const HDC screen = GetDC(nullptr);
        read = GetDIBits(screen, info.hbmColor, 0, height, bgra.data(), &request, DIB_RGB_COLORS) ==
               height;
        // The same 32-bit request expands each mask bit to a whole pixel, black or white, so one
        // offset addresses the same pixel in both buffers.
        const bool masked =
            info.hbmMask != nullptr && GetDIBits(screen, info.hbmMask, 0, height, mask.data(),
                                                 &request, DIB_RGB_COLORS) == height;
        ReleaseDC(nullptr, screen);
        // An alpha byte of zero in every pixel is taken to mean that the icon has no alpha
        // channel; used as it stands, it would make the whole picture invisible.
        bool anyAlpha = false;
        for (std::size_t at = 3; at < bgra.size(); at += 4) {
            anyAlpha = anyAlpha || bgra[at] != 0;
        }
        rgba.resize(bgra.size());
        for (std::size_t at = 0; at < bgra.size(); at += 4) {
            // Windows stores blue first: the bytes 10, 20, 30, 255 become 30, 20, 10, 255.
            rgba[at] = bgra[at + 2];
            rgba[at + 1] = bgra[at + 1];
            rgba[at + 2] = bgra[at];
            // A set mask bit is a transparent pixel.
            rgba[at + 3] = anyAlpha ? bgra[at + 3] : (masked && mask[at] != 0 ? 0 : 255);
        }
    }
    if (info.hbmColor != nullptr) {
        DeleteObject(info.hbmColor);
    }
    if (info.hbmMask != nullptr) {
        DeleteObject(info.hbmMask);
    }
    // Width, height and pixels count only when this is true; after a failed read they may be
    // partly filled.
    return read;
}

}  // namespace

ImageHandle FolderSmallIcon(const std::string& path) {
    const std::wstring wide = win32::WidePath(path);
    SHFILEINFOW info{};
    if (SHGetFileInfoW(wide.c_str(), 0, &info, sizeof(info), SHGFI_ICON | SHGFI_SMALLICON) == 0 ||
        info.hIcon == nullptr) {
        return 0;
    }
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    const bool read = IconPixels(info.hIcon, width, height, rgba);
    DestroyIcon(info.hIcon);
    return read ? CreateImageFromRgba(width, height, rgba.data()) : 0;
}

}  // namespace platform
