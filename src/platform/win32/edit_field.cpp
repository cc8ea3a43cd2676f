// The single-line field the user types in.
#include <windows.h>

#include <commctrl.h>

#include <memory>

#include "platform/controls.h"
#include "platform/win32/control_factory.h"
#include "platform/win32/layer.h"
#include "platform/win32/window_object.h"

namespace platform {
namespace {

// The field's own handling of the program's text.
class FieldObject : public win32::WindowObject {
public:
    // While the program sets the text: the field's change report is not the user's.
    bool ProgramSets() const { return programSets_; }

protected:
    LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != WM_SETTEXT) {
            return PassOn(message, wParam, lParam);
        }
        // The field reports the change from inside this call.
        programSets_ = true;
        const LRESULT result = PassOn(message, wParam, lParam);
        programSets_ = false;
        // The caret after the text, where the user goes on typing.
        const int length = GetWindowTextLengthW(Window());
        SendMessageW(Window(), EM_SETSEL, static_cast<WPARAM>(length), length);
        return result;
    }

private:
    bool programSets_ = false;
};

}  // namespace

bool CreateEditField(int id, int x, int y, int width, int height, const std::string& text,
                     unsigned flags) {
    const std::wstring shown = win32::WideText(text);
    const DWORD edge = (flags & kBorderSunken) != 0 ? WS_EX_CLIENTEDGE : 0;
    const DWORD border = (flags & kBorderSingle) != 0 ? WS_BORDER : 0;
    HWND field =
        win32::MakeControl(id, edge, WC_EDITW, shown,
                           ES_AUTOHSCROLL | ES_LEFT | WS_TABSTOP | border, x, y, width, height);
    if (field == nullptr) {
        return false;
    }
    win32::KeepProgramText(field, text, shown);
    // The caret after the text, where the user goes on typing.
    SendMessageW(field, EM_SETSEL, shown.size(), static_cast<LPARAM>(shown.size()));
    const FieldObject* object =
        win32::WindowObject::Subclass(field, std::make_unique<FieldObject>());
    if (object == nullptr) {
        DestroyWindow(field);
        return false;
    }
    win32::SetParentMessageHandler(
        field, [field, object](UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
            if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) {
                if (!object->ProgramSets()) {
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
