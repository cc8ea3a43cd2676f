// Check boxes and radio buttons. The layer keeps a group's radio buttons exclusive itself: the
// system's own grouping follows the stacking, in which each control lies over those made
// before it, and the program's groups follow the order of making.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/controls.h"
#include "platform/win32/control_factory.h"
#include "platform/win32/layer.h"
#include "platform/win32/window_object.h"

namespace platform {
namespace {

class RadioButton;

// The radio buttons alive, in the order they were made. The user-interface thread's only.
std::vector<RadioButton*>& Radios() {
    static std::vector<RadioButton*> radios;
    return radios;
}

// A radio button's group, and its keys: the arrows move through the group.
class RadioButton : public win32::WindowObject {
public:
    explicit RadioButton(int group) : group_(group) {}
    int Group() const { return group_; }
    // While the button takes the focus: the system clicks a radio button that gets the focus
    // unchecked, which is not the user's choice.
    bool Focusing() const { return focusing_; }

protected:
    LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam) override;
    void WindowEnding() override { std::erase(Radios(), this); }

private:
    const int group_;
    bool focusing_ = false;
};

RadioButton* RadioOf(HWND window) {
    const auto found =
        std::find_if(Radios().begin(), Radios().end(),
                     [window](const RadioButton* r) { return r->Window() == window; });
    return found == Radios().end() ? nullptr : *found;
}

bool IsChecked(HWND button) {
    return SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// The button's group in its window, in the order of making.
std::vector<RadioButton*> MembersOf(const RadioButton& radio) {
    HWND top = GetAncestor(radio.Window(), GA_ROOT);
    std::vector<RadioButton*> members;
    for (RadioButton* other : Radios()) {
        if (other->Group() == radio.Group() && GetAncestor(other->Window(), GA_ROOT) == top) {
            members.push_back(other);
        }
    }
    return members;
}

// Tab stops at the checked button of the group, or at its first while none is checked.
void RefreshTabStops(const RadioButton& radio) {
    const std::vector<RadioButton*> members = MembersOf(radio);
    if (members.empty()) {
        return;
    }
    const auto checked = std::find_if(members.begin(), members.end(),
                                      [](const RadioButton* r) { return IsChecked(r->Window()); });
    const RadioButton* stop = checked != members.end() ? *checked : members.front();
    for (const RadioButton* member : members) {
        const LONG_PTR style = GetWindowLongPtrW(member->Window(), GWL_STYLE);
        const LONG_PTR wanted = member == stop ? style | WS_TABSTOP : style & ~LONG_PTR{WS_TABSTOP};
        if (wanted != style) {
            SetWindowLongPtrW(member->Window(), GWL_STYLE, wanted);
        }
    }
}

void Choose(RadioButton& radio, bool byUser) {
    const bool changed = !IsChecked(radio.Window());
    for (const RadioButton* member : MembersOf(radio)) {
        SendMessageW(member->Window(), BM_SETCHECK, member == &radio ? BST_CHECKED : BST_UNCHECKED,
                     0);
    }
    RefreshTabStops(radio);
    if (byUser && changed) {
        win32::PostControlEvent(radio.Window(), ControlEventType::Change);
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
        if (IsWindowEnabled(next->Window()) && IsWindowVisible(next->Window())) {
            SetFocus(next->Window());
            Choose(*next, true);
            return;
        }
    }
}

LRESULT RadioButton::Message(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_GETDLGCODE: {
            // The arrows are the group's, not the dialog manager's.
            LRESULT code = PassOn(message, wParam, lParam);
            const auto* pending = reinterpret_cast<const MSG*>(lParam);
            if (pending != nullptr && pending->message == WM_KEYDOWN && IsArrow(pending->wParam)) {
                code |= DLGC_WANTARROWS;
            }
            return code;
        }
        case WM_KEYDOWN:
            if (IsArrow(wParam)) {
                MoveThroughGroup(*this, wParam);
                return 0;
            }
            break;
        case WM_SETFOCUS: {
            focusing_ = true;
            const LRESULT result = PassOn(message, wParam, lParam);
            focusing_ = false;
            return result;
        }
        default:
            break;
    }
    return PassOn(message, wParam, lParam);
}

HWND MakeButton(int id, DWORD style, const std::string& text, int x, int y, int width, int height) {
    const std::wstring shown = win32::WideText(text);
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
    RadioButton* radio =
        win32::WindowObject::Subclass(button, std::make_unique<RadioButton>(group));
    if (radio == nullptr) {
        DestroyWindow(button);
        return false;
    }
    Radios().push_back(radio);
    AnswerClicks(button, [](HWND clicked) {
        if (RadioButton* chosen = RadioOf(clicked); chosen != nullptr && !chosen->Focusing()) {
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
