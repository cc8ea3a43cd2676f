#include "platform/win32/control_factory.h"

#include "platform/events.h"
#include "platform/win32/colours.h"
#include "platform/win32/control_state.h"
#include "platform/win32/layer.h"
#include "platform/win32/registry.h"

namespace platform::win32 {
namespace {

bool IsColourMessage(UINT message) {
    // The WM_CTLCOLOR* messages are numbered without gaps between these two, so a range test
    // covers them.
    return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
}

}  // namespace

bool AnswerColourMessage(HWND control, UINT message, WPARAM wParam, LRESULT& result) {
    // The message test comes first because wParam is a device context only for these messages.
    return IsColourMessage(message) &&
           AnswerControlColour(control, message, reinterpret_cast<HDC>(wParam), result);
}

HWND MakeControl(int id, DWORD extendedStyle, const wchar_t* windowClass, const std::wstring& text,
                 DWORD style, int x, int y, int width, int height, void* creationData) {
    HWND parent = CurrentControlParent();
    if (parent == nullptr) {
        return nullptr;
    }
    HWND control = CreateWindowExW(extendedStyle, windowClass, text.c_str(),
                                   WS_CHILD | WS_CLIPSIBLINGS | style, x, y, width, height, parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Instance(),
                                   creationData);
    if (control == nullptr) {
        return nullptr;
    }
    RegisterControl(id, control);
    // A kind of control that sets a handler of its own calls AnswerColourMessage in it, as the
    // push button does.
    SetParentMessageHandler(control,
                            [control](UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
                                return AnswerColourMessage(control, message, wParam, result);
                            });
    return control;
}

void KeepProgramText(HWND control, const std::string& text, const std::wstring& shown) {
    ControlState& state = EnsureState(control);
    state.programText = text;
    state.shownText = shown;
}

void PostClick(HWND control) {
    PostControlEvent(control, ControlEventType::LeftClick);
}

void PostControlEvent(HWND control, ControlEventType type) {
    Event report;
    report.kind = EventKind::ControlEvent;
    report.window = WindowNumberOf(GetAncestor(control, GA_ROOT));
    report.source = ControlIdOf(control);
    report.type = type;
    PostEvent(report);
}

}  // namespace platform::win32
