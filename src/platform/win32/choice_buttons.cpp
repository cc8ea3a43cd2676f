// Check boxes and radio buttons. The layer keeps a group's radio buttons exclusive itself: the
// system's own grouping follows the stacking, in which each control lies over those made
// before it, and the program's groups follow the order of making.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "platform/controls.h"
#include "platform/win32/control_factory.h"
#include "platform/win32/layer.h"

namespace platform {
namespace {

constexpr UINT_PTR kSubclassId = 0x4B59;

struct RadioButton {
    HWND window = nullptr;
    int group = 0;
    int made = 0;
    // While the button takes the focus: the system clicks a radio button that gets the focus
    // unchecked, which is not the user's choice.
    bool focusing = false;
};

int gRadiosMade = 0;

// The radio buttons alive, in the order they were made. The user-interface thread's only.
std::vector<RadioButton*>& Radios() {
    static std::vector<RadioButton*> radios;
    return radios;
}

RadioButton* RadioOf(HWND window) {
    const auto found = std::find_if(Radios().begin(), Radios().end(),
                                    [window](const RadioButton* r) { return r->window == window; });
    return found == Radios().end() ? nullptr : *found;
}

bool IsChecked(HWND button) {
    return SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// The button's group in its window, in the order of making.
std::vector<RadioButton*> MembersOf(const RadioButton& radio) {
    HWND top = GetAncestor(radio.window, GA_ROOT);
    std::vector<RadioButton*> members;
    for (RadioButton* other : Radios()) {
        if (other->group == radio.group && GetAncestor(other->window, GA_ROOT) == top) {
            members.push_back(other);
        }
    }
    return members;
}

// Tab stops at the checked button of the group, or at its first while none is checked.
void RefreshTabStops(const RadioButton& radio) {
    const std::vector<RadioButton*> members = MembersOf(radio);
    const auto checked = std::find_if(members.begin(), members.end(),
                                      [](const RadioButton* r) { return IsChecked(r->window); });
    const RadioButton* stop = checked != members.end() ? *checked : members.front();
    for (const RadioButton* member : members) {
        const LONG_PTR style = GetWindowLongPtrW(member->window, GWL_STYLE);
        const LONG_PTR wanted = member == stop ? style | WS_TABSTOP : style & ~LONG_PTR{WS_TABSTOP};
        if (wanted != style) {
            SetWindowLongPtrW(member->window, GWL_STYLE, wanted);
        }
    }
}

void Choose(RadioButton& radio, bool byUser) {
    const bool changed = !IsChecked(radio.window);
    for (const RadioButton* member : MembersOf(radio)) {
        SendMessageW(member->window, BM_SETCHECK, member == &radio ? BST_CHECKED : BST_UNCHECKED,
                     0);
    }
    RefreshTabStops(radio);
    if (byUser && changed) {
        win32::PostControlEvent(radio.window, ControlEventType::Change);
    }
}

bool IsArrow(WPARAM key) {
    return key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT;
}

// An arrow key chooses the next button of the group (Down, Right) or the one before (Up,
// Left), round the group, past the buttons that cannot be chosen now.
void MoveThroughGroup(RadioButton& radio, WPARAM key) {
    const std::vector<RadioButton*> members = MembersOf(radio);
    const auto count = static_cast<std::ptrdiff_t>(members.size());
    const std::ptrdiff_t at = std::find(members.begin(), members.end(), &radio) - members.begin();
    const std::ptrdiff_t step = key == VK_DOWN || key == VK_RIGHT ? 1 : -1;
    for (std::ptrdiff_t i = 1; i < count; ++i) {
        RadioButton* next =
            members[static_cast<std::size_t>(((at + step * i) % count + count) % count)];
        if (IsWindowEnabled(next->window) && IsWindowVisible(next->window)) {
            SetFocus(next->window);
            Choose(*next, true);
            return;
        }
    }
}

LRESULT CALLBACK RadioSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                               UINT_PTR subclass, DWORD_PTR data) {
    auto* radio = reinterpret_cast<RadioButton*>(data);
    switch (message) {
        case WM_GETDLGCODE: {
            // The arrows are the group's, not the dialog manager's.
            LRESULT code = DefSubclassProc(window, message, wParam, lParam);
            const auto* pending = reinterpret_cast<const MSG*>(lParam);
            if (pending != nullptr && pending->message == WM_KEYDOWN && IsArrow(pending->wParam)) {
                code |= DLGC_WANTARROWS;
            }
            return code;
        }
        case WM_KEYDOWN:
            if (IsArrow(wParam)) {
                MoveThroughGroup(*radio, wParam);
                return 0;
            }
            break;
        case WM_SETFOCUS: {
            radio->focusing = true;
            const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
            radio->focusing = false;
            return result;
        }
        case WM_NCDESTROY: {
            std::erase(Radios(), radio);
            delete radio;
            RemoveWindowSubclass(window, RadioSubclass, subclass);
            break;
        }
        default:
            break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

HWND MakeButton(int id, DWORD style, const std::string& text, int x, int y, int width, int height) {
    const std::wstring shown = win32::Wide(text);
    HWND button =
        win32::MakeControl(id, 0, WC_BUTTONW, shown, style | WS_TABSTOP, x, y, width, height);
    if (button != nullptr) {
        win32::KeepProgramText(button, text, shown);
    }
    return button;
}

// A click, or Space, of the user's.
void AnswerClicks(HWND button, void (*clicked)(HWND button)) {
    win32::SetParentMessageHandler(
        button, [button, clicked](UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
            if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
                clicked(button);
                result = 0;
                return true;
            }
            return win32::AnswerColourMessage(button, message, wParam, result);
        });
}

}  // namespace

bool CreateCheckBox(int id, int x, int y, int width, int height, const std::string& text,
                    bool checked) {
    HWND box = MakeButton(id, BS_AUTOCHECKBOX, text, x, y, width, height);
    if (box == nullptr) {
        return false;
    }
    SendMessageW(box, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    AnswerClicks(box,
                 [](HWND clicked) { win32::PostControlEvent(clicked, ControlEventType::Change); });
    return true;
}

bool CreateRadioButton(int id, int x, int y, int width, int height, const std::string& text,
                       int group, bool checked) {
    // Checked by the layer, not by the system (BS_RADIOBUTTON rather than an automatic one).
    HWND button = MakeButton(id, BS_RADIOBUTTON, text, x, y, width, height);
    if (button == nullptr) {
        return false;
    }
    auto* radio = new RadioButton{button, group, ++gRadiosMade};
    Radios().push_back(radio);
    SetWindowSubclass(button, RadioSubclass, kSubclassId, reinterpret_cast<DWORD_PTR>(radio));
    AnswerClicks(button, [](HWND clicked) {
        if (RadioButton* chosen = RadioOf(clicked); chosen != nullptr && !chosen->focusing) {
            Choose(*chosen, true);
        }
    });
    if (checked) {
        Choose(*radio, false);
    } else {
        RefreshTabStops(*radio);
    }
    return true;
}

bool IsControlChecked(int id) {
    HWND button = win32::ControlHandle(id);
    return button != nullptr && IsChecked(button);
}

void SetControlChecked(int id, bool checked) {
    HWND button = win32::ControlHandle(id);
    if (button == nullptr) {
        return;
    }
    if (RadioButton* radio = RadioOf(button)) {
        if (checked) {
            Choose(*radio, false);
        } else {
            SendMessageW(button, BM_SETCHECK, BST_UNCHECKED, 0);
            RefreshTabStops(*radio);
        }
        return;
    }
    SendMessageW(button, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

}  // namespace platform
