/*
 * Runs the program's single toolbar: creating one replaces the last, whatever window that was on.
 * Buttons are Qt actions recorded in gEntries with their command numbers, in the order appended,
 * separators included. A press posts a MenuEvent with the command and the toolbar's window, so the
 * program handles it like a menu choice. The toolbar has to exist before anything is appended;
 * without one, appending does nothing.
 */
#include "platform/toolbar.h"

#include <QAction>
#include <QPointer>
#include <QToolBar>
#include <memory>
#include <vector>

#include "platform/events.h"
#include "platform/qt/registry.h"
#include "platform/qt/text.h"

namespace platform {
namespace {

constexpr int kSeparator = -1;
constexpr int kButtonImageSize = 16;

struct ToolbarEntry {
    int command = kSeparator;
    QPointer<QAction> action;
    ImageHandle image = 0;
    QString keyName;
};

QPointer<QToolBar> gToolbar;
int gToolbarWindow = -1;
std::vector<ToolbarEntry> gEntries;

ToolbarEntry* EntryOf(int command) {
    for (auto& entry : gEntries) {
        // An action goes away with its toolbar while its entry may remain; such an entry counts as
        // not found.
        if (entry.command == command && entry.action) {
            return &entry;
        }
    }
    return nullptr;
}

void PostCommand(int command, int window) {
    Event choice;
    choice.kind = EventKind::MenuEvent;
    choice.window = window;
    choice.source = command;
    PostEvent(choice);
}

// A click flips a toggle button's action and triggers it; a screen reader's "Toggle" flips the
// button, which flips the action without a trigger. The command follows every change of state
// that no trigger announced, so it runs once whatever pressed the button.
void AnnounceEveryToggle(QAction* action, int command, int window) {
    // The last state a command was posted for, shared by both connections. On a click from off to
    // on, toggled queues the check, triggered records on, and the check finds nothing new. Without
    // a trigger the record still says off, so the check posts the command and records on.
    auto announced = std::make_shared<bool>(action->isChecked());
    QObject::connect(action, &QAction::triggered, action,
                     [action, announced] { *announced = action->isChecked(); });
    QObject::connect(action, &QAction::toggled, action, [action, announced, command, window] {
        // Decided once the trigger that may follow this change has been delivered.
        QMetaObject::invokeMethod(
            action,
            [action, announced, command, window] {
                if (*announced != action->isChecked()) {
                    *announced = action->isChecked();
                    PostCommand(command, window);
                }
            },
            Qt::QueuedConnection);
    });
}

QAction* ActionOf(int command) {
    const ToolbarEntry* entry = EntryOf(command);
    return entry ? entry->action.data() : nullptr;
}

// The button is known by its tooltip; its description adds the key that does the same.
void DescribeButton(const ToolbarEntry& entry) {
    // Runs after either setter, so tooltip and key name may come in any order.
    QWidget* button = gToolbar ? gToolbar->widgetForAction(entry.action) : nullptr;
    if (button == nullptr) {
        return;
    }
    const QString tip = entry.action->toolTip();
    button->setAccessibleName(tip);
    // Tooltip "Ouvrir" with key "F3" reads "Ouvrir (F3)"; without a key the tooltip stands alone.
    button->setAccessibleDescription(
        entry.keyName.isEmpty() ? tip : tip + QStringLiteral(" (") + entry.keyName + ')');
}

}  // namespace

bool CreateToolbar(int toolbar, int window) {
    QWidget* owner = detail::WindowWidget(window);
    if (owner == nullptr) {
        return false;
    }
    // Deleting the toolbar takes its actions with it, and the entries that pointed at them are
    // cleared so that indexes start at 0 again.
    delete gToolbar.data();
    gEntries.clear();
    gToolbar = new QToolBar(owner);
    gToolbar->setProperty("kvEdge", QStringLiteral("top"));
    gToolbar->setProperty("kvToolbar", toolbar);
    gToolbar->setMovable(false);
    gToolbar->setFloatable(false);
    gToolbar->setIconSize(QSize(kButtonImageSize, kButtonImageSize));
    gToolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    gToolbar->setAccessibleName(QStringLiteral("Barre d'outils"));
    gToolbar->setGeometry(0, 0, owner->width(), kToolbarHeight);
    gToolbar->show();
    gToolbarWindow = window;
    return true;
}

void AppendToolbarButton(int command, ImageHandle image, bool toggle) {
    if (!gToolbar) {
        return;
    }
    QAction* action = gToolbar->addAction(QIcon(detail::PixmapInCell(image, kButtonImageSize)), {});
    action->setCheckable(toggle);
    // Copied now: the handlers keep this window's number instead of reading the global when
    // pressed.
    const int window = gToolbarWindow;
    // A toggle button has flipped its own state before `triggered` arrives.
    QObject::connect(action, &QAction::triggered, action,
                     [command, window] { PostCommand(command, window); });
    if (toggle) {
        AnnounceEveryToggle(action, command, window);
    }
    gEntries.push_back(ToolbarEntry{command, action, image, {}});
}

void AppendToolbarSeparator() {
    if (!gToolbar) {
        return;
    }
    // Separators have an entry too, so that an index counts them; their command reads as -1.
    gEntries.push_back(ToolbarEntry{kSeparator, gToolbar->addSeparator(), 0, {}});
}

void SetToolbarButtonToolTip(int command, const std::string& text) {
    if (ToolbarEntry* entry = EntryOf(command)) {
        entry->action->setToolTip(detail::ToQt(text));
        DescribeButton(*entry);
    }
}

void SetToolbarButtonKeyName(int command, const std::string& keyName) {
    if (ToolbarEntry* entry = EntryOf(command)) {
        entry->keyName = detail::ToQt(keyName);
        DescribeButton(*entry);
    }
}

std::string ToolbarButtonToolTip(int command) {
    QAction* action = ActionOf(command);
    return action ? detail::FromQt(action->toolTip()) : std::string();
}

bool IsToolbarButtonToggled(int command) {
    QAction* action = ActionOf(command);
    return action != nullptr && action->isChecked();
}

int ToolbarEntryCount() {
    // gEntries keeps its records when a window takes the toolbar down with it, so the toolbar
    // itself is tested first.
    return gToolbar ? static_cast<int>(gEntries.size()) : 0;
}

int ToolbarEntryCommand(int index) {
    if (!gToolbar || index < 0 || index >= static_cast<int>(gEntries.size())) {
        return kSeparator;
    }
    return gEntries[static_cast<std::size_t>(index)].command;
}

ImageHandle ToolbarButtonImage(int command) {
    for (const auto& entry : gEntries) {
        if (entry.command == command) {
            return entry.image;
        }
    }
    return 0;
}

bool IsToolbarButtonToggleKind(int command) {
    QAction* action = ActionOf(command);
    return action != nullptr && action->isCheckable();
}

void ClickToolbarButton(int command) {
    if (QAction* action = ActionOf(command)) {
        // trigger() takes the path of a user's click: a toggle button flips first, and the command
        // is posted once. A disabled action ignores it.
        action->trigger();
    }
}

}  // namespace platform
