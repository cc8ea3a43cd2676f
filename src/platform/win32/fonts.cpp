/*
 * Makes system fonts on request and keeps them in one list that owns them. A handle is a font's
 * place in that list counted from 1, which leaves 0 for a font that could not be made. Emptying
 * the list deletes the fonts, and numbering starts at 1 again.
 */
#include "platform/win32/fonts.h"

#include <vector>

#include "platform/controls.h"
#include "platform/win32/handles.h"
#include "platform/win32/layer.h"
#include "platform/win32/lifetime.h"

namespace platform {
namespace {

std::vector<win32::UniqueFont>& Fonts() {
    static std::vector<win32::UniqueFont> fonts;
    return fonts;
}

}  // namespace

FontHandle CreateFontHandle(const std::string& family, int points, bool bold) {
    LOGFONTW face{};
    HDC screen = GetDC(nullptr);
    // The character height in device pixels is points x dpi / 72, rounded as the system does.
    face.lfHeight = -MulDiv(points, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    face.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    face.lfCharSet = DEFAULT_CHARSET;
    face.lfOutPrecision = OUT_TT_PRECIS;
    face.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    face.lfQuality = PROOF_QUALITY;
    face.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    const std::wstring name = win32::WideText(family);
    // Copies at most 31 characters and the closing null, so a longer family name is cut rather
    // than written past the array.
    lstrcpynW(face.lfFaceName, name.c_str(), LF_FACESIZE);
    HFONT font = CreateFontIndirectW(&face);
    if (font == nullptr) {
        return 0;
    }
    Fonts().emplace_back(font);
    return static_cast<FontHandle>(Fonts().size());
}

namespace win32 {

HFONT FontOf(FontHandle font) {
    const auto& fonts = Fonts();
    if (font <= 0 || font > static_cast<int>(fonts.size())) {
        return nullptr;
    }
    // Handle 1 is element 0. The list keeps ownership, so the caller must not delete the font.
    return fonts[static_cast<std::size_t>(font - 1)].get();
}

void ReleaseFonts() {
    Fonts().clear();
}

}  // namespace win32
}  // namespace platform
