// The single-line field the user types in.
#include <windows.h>

#include <commctrl.h>

#include "platform/controls.h"
#include "platform/win32/control_factory.h"
#include "platform/win32/layer.h"

namespace platform {
namespace {

constexpr UINT_PTR kSubclassId = 0x4B58;

struct FieldState {
    // While the program sets the text: the field's change report is not the user's.
    bool programSets = false;
};

LRESULT CALLBACK FieldSubclass(HWND field, UINT message, WPARAM wParam, LPARAM lParam,
                               UINT_PTR subclass, DWORD_PTR data) {
    auto* state = reinterpret_cast<FieldState*>(data);
    switch (message) {
        case WM_SETTEXT: {
            // The field reports the change from inside this call.
            state->programSets = true;
            const LRESULT result = DefSubclassProc(field, message, wParam, lParam);
            state->programSets = false;
            // The caret after the text, where the user goes on typing.
            const int length = GetWindowTextLengthW(field);
            SendMessageW(field, EM_SETSEL, static_cast<WPARAM>(length), length);
            return result;
        }
        case WM_NCDESTROY:
            delete state;
            RemoveWindowSubclass(field, FieldSubclass, subclass);
            break;
        default:
            break;
    }
    return DefSubclassProc(field, message, wParam, lParam);
}

}  // namespace

bool CreateEditField(int id, int x, int y, int width, int height, const std::string& text,
                     unsigned flags) {
    const std::wstring shown = win32::Wide(text);
    const DWORD edge = (flags & kBorderSunken) != 0 ? WS_EX_CLIENTEDGE : 0;
    const DWORD border = (flags & kBorderSingle) != 0 ? WS_BORDER : 0;
    HWND field =
        win32::MakeControl(id, edge, WC_EDITW, shown,
                           ES_AUTOHSCROLL | ES_LEFT | WS_TABSTOP | border, x, y, width, height);
    if (field == nullptr) {
        return false;
    }
    win32::KeepProgramText(field, text, shown);
    auto* state = new FieldState;
    SetWindowSubclass(field, FieldSubclass, kSubclassId, reinterpret_cast<DWORD_PTR>(state));
    win32::SetParentMessageHandler(
        field, [field, state](UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
            if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) {
                if (!state->programSets) {
                    win32::PostControlEvent(field, ControlEventType::Change);
                }
                result = 0;
                return true;
            }
            return win32::AnswerColourMessage(field, message, wParam, result);
        });
    return true;
}

}  // namespace platform
