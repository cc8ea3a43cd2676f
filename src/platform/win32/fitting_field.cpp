#include "platform/win32/fitting_field.h"

#include <algorithm>
#include <string>

#include "platform/win32/control_state.h"
#include "platform/win32/layer.h"

namespace platform::win32 {
namespace {

int TextWidth(HWND field, HFONT font, const std::wstring& text) {
    HDC dc = GetDC(field);
    SIZE extent{};
    {
        const Selection chosen(dc, font);
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    }
    ReleaseDC(field, dc);
    return extent.cx;
}

// The room the edit control gives its line: its formatting rectangle, less the caret's pixel.
int TextRoom(HWND field) {
    RECT room{};
    SendMessageW(field, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&room));
    return room.right - room.left - 1;
}

HFONT NarrowTwin(HWND field, HFONT font, int percent) {
    LOGFONTW face{};
    GetObjectW(font, sizeof face, &face);
    HDC dc = GetDC(field);
    TEXTMETRICW metrics{};
    {
        const Selection chosen(dc, font);
        GetTextMetricsW(dc, &metrics);
    }
    ReleaseDC(field, dc);
    face.lfWidth = std::max<LONG>(1, MulDiv(metrics.tmAveCharWidth, percent, 100));
    return CreateFontIndirectW(&face);
}

// The field's narrow twin of `chosen` in which `text` fits, the narrowest allowed when none
// does; the one made before when the text fits it.
HFONT FittingTwin(HWND field, ControlState& state, HFONT chosen, const std::wstring& text,
                  int room) {
    if (state.narrowFont && TextWidth(field, state.narrowFont.get(), text) <= room) {
        return state.narrowFont.get();
    }
    int percent = kNarrowPercent;
    // Condensing is not quite proportional: a few steps, each from what the last one measured.
    for (int step = 0; step < 8; ++step) {
        UniqueFont twin(NarrowTwin(field, chosen, percent));
        if (!twin) {
            break;
        }
        const int twinWidth = TextWidth(field, twin.get(), text);
        state.narrowFont = std::move(twin);
        if (twinWidth <= room || percent == kNarrowestPercent) {
            break;
        }
        const int next = MulDiv(percent, room, std::max(1, twinWidth));
        percent = std::max(kNarrowestPercent, std::min(percent - 1, next));
    }
    return state.narrowFont ? state.narrowFont.get() : chosen;
}

}  // namespace

void MakeFittingField(HWND field) {
    ControlState& state = EnsureState(field);
    state.fitsText = true;
    state.chosenFont = reinterpret_cast<HFONT>(SendMessageW(field, WM_GETFONT, 0, 0));
    RefitField(field);
}

void ChooseFieldFont(HWND field, HFONT font) {
    ControlState* state = StateOf(field);
    if (state == nullptr || !state->fitsText) {
        return;
    }
    state->chosenFont = font;
    // The twin of the font chosen before goes once the field no longer shows it.
    SendMessageW(field, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    state->narrowFont.reset();
}

void RefitField(HWND field) {
    ControlState* state = StateOf(field);
    if (state == nullptr || !state->fitsText) {
        return;
    }
    HFONT chosen = state->chosenFont != nullptr ? state->chosenFont : DefaultFont();
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(field)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(field, text.data(), static_cast<int>(text.size()))));
    // Measured with the chosen font in place: the margins the control keeps follow its font.
    const auto shown = reinterpret_cast<HFONT>(SendMessageW(field, WM_GETFONT, 0, 0));
    if (shown != chosen) {
        SendMessageW(field, WM_SETFONT, reinterpret_cast<WPARAM>(chosen), FALSE);
    }
    const int room = TextRoom(field);
    HFONT wanted = chosen;
    if (TextWidth(field, chosen, text) > room) {
        wanted = FittingTwin(field, *state, chosen, text, room);
    }
    if (wanted != chosen || shown != chosen) {
        SendMessageW(field, WM_SETFONT, reinterpret_cast<WPARAM>(wanted), TRUE);
    }
}

}  // namespace platform::win32
