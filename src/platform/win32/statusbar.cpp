#include "platform/statusbar.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <map>
#include <vector>

#include "platform/win32/accessibility.h"
#include "platform/win32/control_state.h"
#include "platform/win32/layer.h"
#include "platform/win32/registry.h"

namespace platform {
namespace {

// The system's own right alignment of a field's text: the text after two tabs.
constexpr wchar_t kRightAligned[] = L"\t\t";

// One field as the program set it. `width` is in pixels or kSharedWidth, and `programText` is kept
// without the tabs added for alignment.
struct StatusField {
    int width = 0;
    std::string programText;
    ImageHandle image = 0;
    unsigned style = kFieldSunken;
};

struct StatusBar {
    HWND window = nullptr;
    HWND owner = nullptr;
    std::vector<StatusField> fields;
};

// Number to bar. An entry lasts as long as its window: the bar's whenDestroyed hook erases it.
std::map<int, StatusBar>& Bars() {
    static std::map<int, StatusBar> bars;
    return bars;
}

StatusBar* BarOf(int statusBar) {
    auto it = Bars().find(statusBar);
    return it == Bars().end() ? nullptr : &it->second;
}

// Gives nullptr for an unknown bar or an index out of range, so a field found here also proves
// that its bar exists. The pointer holds only until a field is added.
StatusField* FieldOf(int statusBar, int field) {
    StatusBar* bar = BarOf(statusBar);
    if (bar == nullptr || field < 0 || field >= static_cast<int>(bar->fields.size())) {
        return nullptr;
    }
    return &bar->fields[static_cast<std::size_t>(field)];
}

// The grip takes a square at the right end while the user can size the window; a maximised
// window has none.
int GripWidth(const StatusBar& bar) {
    const bool grip = (GetWindowLongW(bar.window, GWL_STYLE) & SBARS_SIZEGRIP) != 0;
    return grip && !IsZoomed(bar.owner) ? kStatusBarHeight : 0;
}

// Fixed fields keep their width; shared ones split what the owner's client area leaves after them
// and the grip. With 600 pixels, no grip, one field of 100 and two shared, each shared one gets
// (600 - 100) / 2 = 250. Division rounds down, so a few pixels may stay unused, and shared fields
// shrink to 0 when the fixed ones fill the bar.
std::vector<int> Widths(const StatusBar& bar) {
    int fixed = 0;
    int shared = 0;
    for (const StatusField& field : bar.fields) {
        if (field.width == kSharedWidth) {
            ++shared;
        } else {
            fixed += field.width;
        }
    }
    RECT client{};
    GetClientRect(bar.owner, &client);
    const int remaining = std::max(0, static_cast<int>(client.right) - fixed - GripWidth(bar));
    std::vector<int> widths;
    for (const StatusField& field : bar.fields) {
        widths.push_back(field.width == kSharedWidth ? remaining / std::max(1, shared)
                                                     : field.width);
    }
    return widths;
}

// The control takes the field's index in the low byte and the drawing style in the bits above it.
// Without kFieldRaised those bits are 0, which draws the field sunken.
WPARAM PartOf(int field, unsigned style) {
    return static_cast<WPARAM>(field) | ((style & kFieldRaised) != 0 ? SBT_POPOUT : 0);
}

void ShowField(const StatusBar& bar, int index) {
    const StatusField& field = bar.fields[static_cast<std::size_t>(index)];
    std::wstring text = win32::WideText(field.programText);
    if ((field.style & kFieldRight) != 0 && !text.empty()) {
        text.insert(0, kRightAligned);
    }
    SendMessageW(bar.window, SB_SETTEXTW, PartOf(index, field.style),
                 reinterpret_cast<LPARAM>(text.c_str()));
    SendMessageW(bar.window, SB_SETICON, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(win32::IconOf(field.image)));
}

// The control wants right edges, not widths: 100, 250, 250 become 100, 350, 600. All fields are
// sent again afterwards, since a part just made has no content yet.
void LayOut(const StatusBar& bar) {
    const std::vector<int> widths = Widths(bar);
    std::vector<int> rightEdges;
    int edge = 0;
    for (int width : widths) {
        edge += width;
        rightEdges.push_back(edge);
    }
    if (rightEdges.empty()) {
        // A bar without fields shows one empty field, as the system makes it.
        rightEdges.push_back(-1);
    }
    SendMessageW(bar.window, SB_SETPARTS, rightEdges.size(),
                 reinterpret_cast<LPARAM>(rightEdges.data()));
    for (int i = 0; i < static_cast<int>(bar.fields.size()); ++i) {
        ShowField(bar, i);
    }
}

// Moves the bar to the bottom of the owner. LayOut reads the owner's client area itself, so the
// owner must already have its new size.
void FollowOwner(int statusBar, int width, int height) {
    if (StatusBar* bar = BarOf(statusBar)) {
        MoveWindow(bar->window, 0, height - kStatusBarHeight, width, kStatusBarHeight, TRUE);
        LayOut(*bar);
    }
}

}  // namespace

bool CreateStatusBar(int statusBar, int window) {
    HWND owner = win32::WindowHandle(window);
    if (owner == nullptr) {
        return false;
    }
    if (StatusBar* old = BarOf(statusBar)) {
        DestroyWindow(old->window);
    }
    const bool sizeable = (GetWindowLongW(owner, GWL_STYLE) & WS_THICKFRAME) != 0;
    RECT client{};
    GetClientRect(owner, &client);
    // Placed by the layer, not by the system, so that it is exactly the program's height.
    HWND bar = CreateWindowExW(0, STATUSCLASSNAMEW, nullptr,
                               WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | CCS_NOPARENTALIGN |
                                   CCS_NORESIZE | (sizeable ? SBARS_SIZEGRIP : 0),
                               0, client.bottom - kStatusBarHeight, client.right, kStatusBarHeight,
                               owner, reinterpret_cast<HMENU>(static_cast<INT_PTR>(statusBar)),
                               win32::Instance(), nullptr);
    if (bar == nullptr) {
        return false;
    }
    SendMessageW(bar, WM_SETFONT, reinterpret_cast<WPARAM>(win32::DefaultFont()), FALSE);
    SendMessageW(bar, SB_SETMINHEIGHT, kStatusBarHeight, 0);
    // Over the controls, as everything made later.
    SetWindowPos(bar, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Readers find the fields' texts as the bar's own parts.
    win32::SetAccessibleName(bar, "Barre d'état");
    Bars()[statusBar] = StatusBar{bar, owner, {}};
    win32::ControlState& state = win32::EnsureState(bar);
    state.followWindowSize = [statusBar](int width, int height) {
        FollowOwner(statusBar, width, height);
    };
    state.whenDestroyed = [statusBar, bar] {
        if (StatusBar* known = BarOf(statusBar); known && known->window == bar) {
            Bars().erase(statusBar);
        }
    };
    LayOut(Bars()[statusBar]);
    return true;
}

bool StatusBarExists(int statusBar) {
    return BarOf(statusBar) != nullptr;
}

// All parts are laid out again, because one more field changes what the shared ones get.
void AddStatusField(int statusBar, int width) {
    if (StatusBar* bar = BarOf(statusBar)) {
        bar->fields.push_back(StatusField{width, {}, 0, kFieldSunken});
        LayOut(*bar);
    }
}

// Text and picture share one style, so the style of the latest call, here or in
// SetStatusFieldImage, holds for both.
void SetStatusFieldText(int statusBar, int field, const std::string& text, unsigned style) {
    if (StatusField* f = FieldOf(statusBar, field)) {
        f->programText = text;
        f->style = style;
        ShowField(*BarOf(statusBar), field);
    }
}

void SetStatusFieldImage(int statusBar, int field, ImageHandle image, unsigned style) {
    if (StatusField* f = FieldOf(statusBar, field)) {
        f->image = image;
        f->style = style;
        ShowField(*BarOf(statusBar), field);
    }
}

std::string StatusFieldText(int statusBar, int field) {
    const StatusField* f = FieldOf(statusBar, field);
    return f ? f->programText : std::string();
}

ImageHandle StatusFieldImage(int statusBar, int field) {
    const StatusField* f = FieldOf(statusBar, field);
    return f ? f->image : 0;
}

unsigned StatusFieldStyle(int statusBar, int field) {
    const StatusField* f = FieldOf(statusBar, field);
    return f ? f->style : 0;
}

// Computed from the owner's present size, so a shared field reports its real pixels, not
// kSharedWidth; 0 for an unknown field.
int StatusFieldWidth(int statusBar, int field) {
    const StatusBar* bar = BarOf(statusBar);
    if (bar == nullptr || FieldOf(statusBar, field) == nullptr) {
        return 0;
    }
    return Widths(*bar)[static_cast<std::size_t>(field)];
}

// Counts the program's fields: 0 for a new bar, although the control then shows one empty part.
int StatusFieldCount(int statusBar) {
    const StatusBar* bar = BarOf(statusBar);
    return bar ? static_cast<int>(bar->fields.size()) : 0;
}

}  // namespace platform
