// Message boxes: the system's own, with the program's icons and buttons.
#include <windows.h>

#include "platform/dialogs/shown_dialogs.h"
#include "platform/win32/dialogs_owner.h"
#include "platform/win32/layer.h"

namespace platform::detail {
namespace {

UINT IconStyle(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information:
            return MB_ICONINFORMATION;
        case MessageIcon::Warning:
            return MB_ICONWARNING;
        case MessageIcon::Error:
            return MB_ICONERROR;
        case MessageIcon::Question:
            return MB_ICONQUESTION;
        case MessageIcon::None:
            break;
    }
    return 0;
}

}  // namespace

int ShowMessageBoxNow(const DialogRequest& request) {
    HWND owner = win32::DialogOwner();
    UINT style =
        IconStyle(request.icon) | (request.buttons == MessageButtons::YesNo ? MB_YESNO : MB_OK);
    // Without a window to own it, the box still keeps every window of the program waiting.
    style |= owner == nullptr ? MB_TASKMODAL : MB_APPLMODAL;
    if (win32::TopmostWindowShown()) {
        style |= MB_TOPMOST;
    }
    const int answer = MessageBoxW(owner, win32::DisplayText(request.text).c_str(),
                                   win32::WideText(request.title).c_str(), style);
    if (request.buttons == MessageButtons::YesNo) {
        return answer == IDYES ? kAnswerYes : kAnswerNo;
    }
    return kAnswerOk;
}

}  // namespace platform::detail
