#include "commands/key_table.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "app/ids.h"
#include "app/state.h"
#include "commands/dispatch_table.h"
#include "commands/panel_events.h"
#include "platform/keys.h"
#include "platform/menus.h"
#include "platform/toolbar.h"

namespace vireo {
namespace {

using platform::Key;
using platform::KeyStroke;

enum class From { Anywhere, List };

struct KeyCommand {
    KeyStroke stroke;
    int command;
    const char* keyName;
    From from;
};

// Each key sends a toolbar button's command, so it acts as that button does, or a command of
// its own that acts on the same panel.
constexpr KeyCommand kKeyCommands[] = {
    {{Key::F5}, ids::kCmdCopy, "F5", From::Anywhere},
    {{Key::F6}, ids::kCmdMove, "F6", From::Anywhere},
    {{Key::F7}, ids::kCmdNewFolder, "F7", From::Anywhere},
    {{Key::F2}, ids::kCmdRename, "F2", From::Anywhere},
    {{Key::Delete}, ids::kCmdRecycle, "Suppr", From::List},
    {{Key::Delete, platform::kShift}, ids::kCmdDelete, "Maj+Suppr", From::List},
    {{Key::Enter, platform::kAlt}, ids::kCmdProperties, "Alt+Entrée", From::Anywhere},
    {{Key::Enter}, ids::kCmdOpen, "Entrée", From::List},
    {{Key::F1}, ids::kCmdHelp, "F1", From::Anywhere},
    {{Key::Tab}, ids::kCmdToggleActivePanel, "Tab", From::Anywhere},
    // The backup tools' commands, on the active panel as the toolbar's are.
    {{Key::F2, platform::kShift}, ids::kCmdCompare, "Maj+F2", From::Anywhere},
    {{Key::LetterV, platform::kAlt}, ids::kCmdVersions, "Alt+V", From::Anywhere},
    {{Key::LetterF, platform::kControl}, ids::kCmdSearch, "Ctrl+F", From::Anywhere},
    // The restore tools' commands, which no toolbar button sends.
    {{Key::F6, platform::kShift}, ids::kCmdRestoreKey, "Maj+F6", From::Anywhere},
    {{Key::F5, platform::kShift}, ids::kCmdCopyVerifyKey, "Maj+F5", From::Anywhere},
};

// Popup menu items that do what a key's command does: they show its key.
struct MenuItemOfKey {
    int command;
    int menu;
    int item;
};
constexpr MenuItemOfKey kMenuItemsOfKeys[] = {
    {ids::kCmdCompare, ids::kLeftPopupMenu, ids::kCmdLeftCompare},
    {ids::kCmdVersions, ids::kLeftPopupMenu, ids::kCmdLeftVersions},
    {ids::kCmdSearch, ids::kLeftPopupMenu, ids::kCmdLeftSearch},
    {ids::kCmdCompare, ids::kRightPopupMenu, ids::kCmdRightCompare},
    {ids::kCmdVersions, ids::kRightPopupMenu, ids::kCmdRightVersions},
    {ids::kCmdSearch, ids::kRightPopupMenu, ids::kCmdRightSearch},
    {ids::kCmdRestoreKey, ids::kLeftPopupMenu, ids::kCmdLeftRestore},
    {ids::kCmdCopyVerifyKey, ids::kLeftPopupMenu, ids::kCmdLeftCopyVerify},
    {ids::kCmdCopyVerifyKey, ids::kRightPopupMenu, ids::kCmdRightCopyVerify},
};

// Keys the lists handle themselves, named on the toolbar button that does the same.
struct ListKey {
    int command;
    const char* keyName;
};
constexpr ListKey kListKeys[] = {
    {ids::kCmdSelectAll, "Ctrl+A"},
};

// Open the focused list's own popup menu, as a right click opens it.
constexpr KeyStroke kPopupKeys[] = {{Key::Menu}, {Key::F10, platform::kShift}};

const KeyCommand* RowOf(const KeyStroke& stroke, int focused) {
    const auto* row = std::find_if(std::begin(kKeyCommands), std::end(kKeyCommands),
                                   [&](const KeyCommand& r) { return r.stroke == stroke; });
    if (row == std::end(kKeyCommands) || (row->from == From::List && !PanelOfList(focused))) {
        return nullptr;
    }
    return row;
}

bool IsPopupKey(const KeyStroke& stroke) {
    return std::find(std::begin(kPopupKeys), std::end(kPopupKeys), stroke) != std::end(kPopupKeys);
}

bool ActsOnActivePanel(int command) {
    platform::Event choice;
    choice.kind = platform::EventKind::MenuEvent;
    choice.source = command;
    return RouteOf(choice).onPanel != nullptr;
}

// The panel that toolbar button 19 names in its state now (pressed: the right one).
PanelPair PanelOfButton() {
    return platform::IsToolbarButtonToggled(ids::kCmdToggleActivePanel) ? kRightPanel : kLeftPanel;
}

// As a click on button 19: it flips its state and queues command 19, which makes the active
// panel follow; the focus goes to the list of the panel it now names.
PanelPair SwitchActivePanel() {
    platform::ClickToolbarButton(ids::kCmdToggleActivePanel);
    const PanelPair next = PanelOfButton();
    platform::FocusControl(next.list);
    return next;
}

void QueueCommand(int command) {
    platform::Event choice;
    choice.kind = platform::EventKind::MenuEvent;
    choice.window = ids::kMainWindow;
    choice.source = command;
    platform::PostEvent(choice);
}

}  // namespace

void EnableKeyboard() {
    std::vector<KeyStroke> strokes;
    for (const KeyCommand& row : kKeyCommands) {
        strokes.push_back(row.stroke);
        platform::SetToolbarButtonKeyName(row.command, row.keyName);
    }
    for (const ListKey& key : kListKeys) {
        platform::SetToolbarButtonKeyName(key.command, key.keyName);
    }
    for (const MenuItemOfKey& entry : kMenuItemsOfKeys) {
        platform::SetMenuItemKeyName(entry.menu, entry.item, KeyNameOfCommand(entry.command));
    }
    strokes.insert(strokes.end(), std::begin(kPopupKeys), std::end(kPopupKeys));
    platform::DeliverKeyStrokes(ids::kMainWindow, strokes);
    platform::FocusControl(ActivePanel.list);
}

int CommandOfKey(const KeyStroke& stroke, int focused) {
    const KeyCommand* row = RowOf(stroke, focused);
    return row ? row->command : 0;
}

std::string KeyNameOfCommand(int command) {
    for (const KeyCommand& row : kKeyCommands) {
        if (row.command == command) {
            return row.keyName;
        }
    }
    for (const ListKey& key : kListKeys) {
        if (key.command == command) {
            return key.keyName;
        }
    }
    return {};
}

void HandleKeyPress(const platform::Event& event) {
    const std::optional<PanelPair> focusedPanel = PanelOfList(event.source);
    if (IsPopupKey(event.key)) {
        if (focusedPanel) {
            ShowPanelPopupAtFocusedRow(*focusedPanel);
        }
        return;
    }
    const int command = CommandOfKey(event.key, event.source);
    if (command == ids::kCmdToggleActivePanel) {
        SwitchActivePanel();
        return;
    }
    if (command == 0) {
        return;
    }
    // What the user sees selected is what the key acts on: a list with the focus that is not
    // the active panel's becomes it first. Should the button not follow (no toolbar), the key
    // does nothing rather than act on the other panel.
    if (focusedPanel && PanelOfButton() != *focusedPanel && ActsOnActivePanel(command) &&
        SwitchActivePanel() != *focusedPanel) {
        return;
    }
    QueueCommand(command);
}

}  // namespace vireo
