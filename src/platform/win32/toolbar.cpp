#include "platform/toolbar.h"

#include <windows.h>

#include <commctrl.h>

#include <vector>

#include "platform/events.h"
#include "platform/win32/accessibility.h"
#include "platform/win32/control_state.h"
#include "platform/win32/handles.h"
#include "platform/win32/layer.h"
#include "platform/win32/lifetime.h"
#include "platform/win32/picture_bits.h"
#include "platform/win32/registry.h"

namespace platform {
namespace {

// Command of an entry that is no button; also the answer for an index out of range.
constexpr int kSeparator = -1;
constexpr int kButtonImageSize = 16;

// What the program gave for one button; the defaults describe a separator. The tooltip is kept
// twice, as given for queries and accessibility, and wide because the tooltip window is handed a
// pointer to it.
struct ToolbarEntry {
    int command = kSeparator;
    ImageHandle image = 0;
    bool toggle = false;
    std::string toolTip;
    std::wstring shownToolTip;
    std::string keyName;
};

// The program has one toolbar; the window it lies in ends it.
HWND gToolbar = nullptr;
// Number of the window the toolbar lies in; it goes into each posted event.
int gToolbarWindow = -1;
std::vector<ToolbarEntry> gEntries;
// The control uses this list without owning it, so it must outlive the toolbar window.
win32::UniqueImageList gImages;

// Finds the first button with this command; separators are never returned, even when -1 is asked
// for. The pointer holds only until the next append, which may move the entries.
ToolbarEntry* EntryOf(int command) {
    if (gToolbar == nullptr) {
        return nullptr;
    }
    for (auto& entry : gEntries) {
        if (entry.command == command && command != kSeparator) {
            return &entry;
        }
    }
    return nullptr;
}

// The event has the kind of a menu choice, so a button and a menu item with the same command look
// alike to the program.
void PostCommand(int command) {
    Event choice;
    choice.kind = EventKind::MenuEvent;
    choice.window = gToolbarWindow;
    choice.source = command;
    PostEvent(choice);
}

// The tooltip text asked for by the toolbar, or by its tooltip window, at the moment it shows.
void CopyToolTip(int command, wchar_t* buffer, int room) {
    const ToolbarEntry* entry = EntryOf(command);
    if (buffer == nullptr || room <= 0) {
        return;
    }
    // Cuts the text to fit: with room for 8, at most 7 characters and the closing zero are copied.
    // An unknown command gives an empty text.
    lstrcpynW(buffer, entry != nullptr ? entry->shownToolTip.c_str() : L"", room);
}

// Handles messages sent by the toolbar and by its tooltip window, as both have it as their parent
// message handler. False leaves the message to the parent.
bool ToolbarMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message == WM_COMMAND) {
        // A toggle button has flipped its own state before it says it was clicked.
        if (EntryOf(LOWORD(wParam)) != nullptr) {
            // The low word is the command, so a button's number must fit in 16 bits to be
            // recognised here.
            PostCommand(LOWORD(wParam));
            result = 0;
            return true;
        }
        return false;
    }
    if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->code == TBN_GETINFOTIPW) {
            auto* tip = reinterpret_cast<NMTBGETINFOTIPW*>(lParam);
            CopyToolTip(tip->iItem, tip->pszText, tip->cchTextMax);
            result = 0;
            return true;
        }
        if (header->code == TTN_GETDISPINFOW) {
            auto* tip = reinterpret_cast<NMTTDISPINFOW*>(lParam);
            const ToolbarEntry* entry = EntryOf(static_cast<int>(header->idFrom));
            // The tooltip gets a pointer into the entry, not a copy, so the entry's text must stay
            // in place while it is shown. The cast only suits the structure's type; nothing is
            // written here.
            tip->lpszText = entry != nullptr ? const_cast<wchar_t*>(entry->shownToolTip.c_str())
                                             : const_cast<wchar_t*>(L"");
            // A null instance marks lpszText as a string rather than a resource.
            tip->hinst = nullptr;
            result = 0;
            return true;
        }
    }
    return false;
}

// Position in the whole bar, separators included.
int IndexOf(int command) {
    for (int i = 0; i < static_cast<int>(gEntries.size()); ++i) {
        if (gEntries[static_cast<std::size_t>(i)].command == command) {
            return i;
        }
    }
    return -1;
}

// Readers know the button by its tooltip; its description adds the key that does the same.
void DescribeButton(const ToolbarEntry& entry) {
    const std::string description =
        entry.keyName.empty() ? entry.toolTip : entry.toolTip + " (" + entry.keyName + ")";
    // Accessible children are numbered from 1, as 0 means the toolbar itself: the button at index
    // 2 is child 3. With tooltip "Open" and key "Ctrl+O" the description is "Open (Ctrl+O)".
    win32::SetAccessibleChildText(gToolbar, IndexOf(entry.command) + 1, entry.toolTip, description);
}

// Leaves the image list alone, since this also runs while the window is still being destroyed.
void Forget() {
    gToolbar = nullptr;
    gToolbarWindow = -1;
    gEntries.clear();
}

}  // namespace

// Builds an empty toolbar in `window`, ending any earlier one, wherever it lay. `toolbar` serves
// only as the child window's number; the other functions need none.
bool CreateToolbar(int toolbar, int window) {
    HWND owner = win32::WindowHandle(window);
    if (owner == nullptr) {
        return false;
    }
    if (gToolbar != nullptr) {
        // Runs the old bar's whenDestroyed, which empties the globals before they are filled again
        // below.
        DestroyWindow(gToolbar);
    }
    RECT client{};
    GetClientRect(owner, &client);
    // Placed by the layer along the top edge, over the client area, at the program's height.
    HWND bar = CreateWindowExW(
        0, TOOLBARCLASSNAMEW, nullptr,
        WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NODIVIDER |
            CCS_NORESIZE | CCS_NOPARENTALIGN,
        0, 0, client.right, kToolbarHeight, owner,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(toolbar)), win32::Instance(), nullptr);
    if (bar == nullptr) {
        return false;
    }
    gToolbar = bar;
    gToolbarWindow = window;
    gEntries.clear();
    // The control must know the size of TBBUTTON before any button is added.
    SendMessageW(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // Over the controls, as everything made later.
    SetWindowPos(bar, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SendMessageW(bar, WM_SETFONT, reinterpret_cast<WPARAM>(win32::DefaultFont()), FALSE);
    // Frees the former list, which is safe only because its toolbar was destroyed above. 32-bit
    // colour keeps the pictures' alpha.
    gImages.reset(ImageList_Create(kButtonImageSize, kButtonImageSize, ILC_COLOR32, 0, 32));
    SendMessageW(bar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(gImages.get()));
    win32::ControlState& state = win32::EnsureState(bar);
    state.parentMessages = ToolbarMessage;
    state.followWindowSize = [bar](int width, int) {
        MoveWindow(bar, 0, 0, width, kToolbarHeight, TRUE);
    };
    // Compared with the captured handle, so that only the current bar's end clears the globals.
    state.whenDestroyed = [bar] {
        if (gToolbar == bar) {
            Forget();
        }
    };
    win32::SetAccessibleName(bar, "Barre d'outils");
    // The tooltip is a window of its own and sends its own notifications; without a handler on it,
    // routing would not find ToolbarMessage for them.
    if (HWND tips = reinterpret_cast<HWND>(SendMessageW(bar, TB_GETTOOLTIPS, 0, 0))) {
        win32::SetParentMessageHandler(tips, ToolbarMessage);
    }
    return true;
}

void AppendToolbarButton(int command, ImageHandle image, bool toggle) {
    if (gToolbar == nullptr) {
        return;
    }
    // Stays so when the picture is unknown, and the button is then made without one.
    int imageIndex = I_IMAGENONE;
    // Pictures of another size are scaled into the list's 16 x 16 cell when they are added.
    if (HICON icon = win32::CellIconOf(image, kButtonImageSize)) {
        // The list copies the picture; the icon stays with the layer and must not be destroyed
        // here.
        imageIndex = ImageList_AddIcon(gImages.get(), icon);
    }
    TBBUTTON button{};
    button.iBitmap = imageIndex;
    button.idCommand = command;
    button.fsState = TBSTATE_ENABLED;
    // With BTNS_CHECK the control flips the button by itself on each click.
    button.fsStyle = static_cast<BYTE>(toggle ? BTNS_CHECK : BTNS_BUTTON);
    button.iString = -1;
    SendMessageW(gToolbar, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button));
    // Must follow the same order as TB_ADDBUTTONSW, or DescribeButton would name the wrong button.
    gEntries.push_back(ToolbarEntry{command, image, toggle, {}, {}, {}});
}

void AppendToolbarSeparator() {
    if (gToolbar == nullptr) {
        return;
    }
    TBBUTTON separator{};
    separator.fsStyle = BTNS_SEP;
    // For a separator this is a width, not a picture; 0 leaves the width to the control.
    separator.iBitmap = 0;
    SendMessageW(gToolbar, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&separator));
    gEntries.push_back(ToolbarEntry{});
}

void SetToolbarButtonToolTip(int command, const std::string& text) {
    if (ToolbarEntry* entry = EntryOf(command)) {
        entry->toolTip = text;
        entry->shownToolTip = win32::WideText(text);
        DescribeButton(*entry);
    }
}

void SetToolbarButtonKeyName(int command, const std::string& keyName) {
    if (ToolbarEntry* entry = EntryOf(command)) {
        entry->keyName = keyName;
        DescribeButton(*entry);
    }
}

std::string ToolbarButtonToolTip(int command) {
    const ToolbarEntry* entry = EntryOf(command);
    return entry ? entry->toolTip : std::string();
}

// Asks the control, since entries do not record whether a button is down.
bool IsToolbarButtonToggled(int command) {
    return EntryOf(command) != nullptr &&
           SendMessageW(gToolbar, TB_ISBUTTONCHECKED, static_cast<WPARAM>(command), 0) != 0;
}

int ToolbarEntryCount() {
    return gToolbar != nullptr ? static_cast<int>(gEntries.size()) : 0;
}

// Gives -1 both for a separator and for an index out of range; compare with ToolbarEntryCount to
// tell them apart.
int ToolbarEntryCommand(int index) {
    if (gToolbar == nullptr || index < 0 || index >= static_cast<int>(gEntries.size())) {
        return kSeparator;
    }
    return gEntries[static_cast<std::size_t>(index)].command;
}

ImageHandle ToolbarButtonImage(int command) {
    const ToolbarEntry* entry = EntryOf(command);
    return entry ? entry->image : 0;
}

bool IsToolbarButtonToggleKind(int command) {
    const ToolbarEntry* entry = EntryOf(command);
    return entry != nullptr && entry->toggle;
}

// Does by code what a click does: flips a toggle first, then posts, so the program finds the new
// state when it handles the event. TB_CHECKBUTTON sends no WM_COMMAND, hence the post of its own.
void ClickToolbarButton(int command) {
    const ToolbarEntry* entry = EntryOf(command);
    if (entry == nullptr) {
        return;
    }
    if (entry->toggle) {
        const bool checked = IsToolbarButtonToggled(command);
        SendMessageW(gToolbar, TB_CHECKBUTTON, static_cast<WPARAM>(command),
                     checked ? FALSE : TRUE);
    }
    PostCommand(command);
}

namespace win32 {

// The window goes before the image list it draws from. The hook has normally called Forget
// already; calling it again changes nothing.
void ReleaseToolbar() {
    if (gToolbar != nullptr) {
        DestroyWindow(gToolbar);
    }
    Forget();
    gImages.reset();
}

}  // namespace win32
}  // namespace platform
