// The text requester: a small modal dialog built in memory with the prompt, an edit field
// holding the proposal with the caret after it, and OK.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <algorithm>
#include <memory>

#include "platform/dialogs/shown_dialogs.h"
#include "platform/win32/dialogs_owner.h"
#include "platform/win32/dialogs_template.h"
#include "platform/win32/layer.h"
#include "platform/win32/window_object.h"

namespace platform::detail {
namespace {

constexpr WORD kPromptId = 100;
constexpr WORD kFieldId = 101;

// In dialog units.
constexpr short kMargin = 7;
constexpr short kGap = 4;
constexpr short kWidth = 220;
constexpr short kLineHeight = 8;
constexpr short kFieldHeight = 14;
constexpr short kButtonWidth = 50;
constexpr short kButtonHeight = 14;

struct Requester {
    std::wstring shown;
    std::wstring typed;
};

// Counts line breaks to size the prompt's label: two breaks make three lines, 3 * 8 = 24 units.
// The count stops at 20 lines, 160 units, which bounds the dialog's height.
short PromptHeight(const std::wstring& prompt) {
    const auto lines = 1 + std::count(prompt.begin(), prompt.end(), L'\n');
    return static_cast<short>(kLineHeight * std::min<std::ptrdiff_t>(lines, 20));
}

// The reported length leaves out the terminating null, so the buffer gets one character more, and
// the resize to the count copied drops it again.
std::wstring FieldText(HWND field) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(field)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(field, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The dialog manager selects the whole text of an edit field each time it gives it the focus
// (the first focus, a tab step, the dialog coming back to the front); the requester's proposal
// is to be extended rather than retyped, so the field keeps its caret where it was.
class CaretKeeper : public win32::WindowObject {
    LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam) override {
        const LRESULT result = PassOn(message, wParam, lParam);
        return message == WM_GETDLGCODE ? result & ~DLGC_HASSETSEL : result;
    }
};

INT_PTR CALLBACK RequesterProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* requester = reinterpret_cast<Requester*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
        case WM_INITDIALOG: {
            SetWindowLongPtrW(dialog, DWLP_USER, lParam);
            requester = reinterpret_cast<Requester*>(lParam);
            HWND field = GetDlgItem(dialog, kFieldId);
            win32::WindowObject::Subclass(field, std::make_unique<CaretKeeper>());
            SendMessageW(field, EM_SETLIMITTEXT, 0, 0);
            SetWindowTextW(field, requester->shown.c_str());
            const auto end = static_cast<WPARAM>(GetWindowTextLengthW(field));
            SendMessageW(field, EM_SETSEL, end, static_cast<LPARAM>(end));
            SendMessageW(field, EM_SCROLLCARET, 0, 0);
            SetFocus(field);
            return FALSE;
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) {
                requester->typed = FieldText(GetDlgItem(dialog, kFieldId));
                EndDialog(dialog, IDOK);
                return TRUE;
            }
            if (LOWORD(wParam) == IDCANCEL) {
                EndDialog(dialog, IDCANCEL);
                return TRUE;
            }
            break;
        default:
            break;
    }
    return FALSE;
}

win32::DialogTemplate RequesterTemplate(const DialogRequest& request, const std::wstring& prompt) {
    const short promptHeight = PromptHeight(prompt);
    const short fieldY = kMargin + promptHeight + kGap;
    const short buttonY = fieldY + kFieldHeight + kMargin;
    const short inner = kWidth - 2 * kMargin;
    win32::DialogTemplate dialog(DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                 win32::TopmostWindowShown() ? WS_EX_TOPMOST : 0,
                                 win32::WideText(request.title), kWidth,
                                 static_cast<short>(buttonY + kButtonHeight + kMargin));
    dialog.AddItem(win32::kStaticClass, kPromptId, SS_LEFT | SS_NOPREFIX, kMargin, kMargin, inner,
                   promptHeight, prompt);
    dialog.AddItem(win32::kEditClass, kFieldId, ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP,
                   kMargin, fieldY, inner, kFieldHeight);
    dialog.AddItem(win32::kButtonClass, IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP,
                   kWidth - kMargin - kButtonWidth, buttonY, kButtonWidth, kButtonHeight, L"OK");
    return dialog;
}

}  // namespace

RequesterAnswer ShowTextRequesterNow(const DialogRequest& request) {
    Requester requester{win32::WideText(request.defaultText), {}};
    const win32::DialogTemplate dialog =
        RequesterTemplate(request, win32::DisplayText(request.text));
    const INT_PTR result =
        DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialog.Get(), win32::DialogOwner(),
                                RequesterProcedure, reinterpret_cast<LPARAM>(&requester));
    if (result != IDOK) {
        return {};
    }
    return {.accepted = true,
            .unchanged = requester.typed == requester.shown,
            .text = win32::Utf8(requester.typed)};
}

}  // namespace platform::detail
