// Check boxes and radio buttons.
#include "platform/qt/choice_buttons.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QKeyEvent>
#include <algorithm>

#include "platform/controls.h"
#include "platform/qt/control_events.h"
#include "platform/qt/registry.h"
#include "platform/qt/text.h"

namespace platform {
namespace detail {
// Builds check boxes and radio buttons on Qt widgets and reads or sets their state by control id.
// A radio button joins a per-window group that leaves exclusivity off, so Choose itself checks one
// member and unchecks the others, then moves the group's Tab stop. User choices, by click or arrow
// key, reach Choose with byUser true and queue a Change event; choices by the program pass false
// and stay silent. A button must join its group before it is chosen, because the other members are
// found through that group.
GroupRadioButton::GroupRadioButton(int id, const QString& text) : QRadioButton(text), id_(id) {
    // Readers hear a radio button only as long as it says it is exclusive; the group it joins
    // says it is not, which leaves the checking to Choose.
    setAutoExclusive(true);
}

// The group is looked up by name among the window's direct children, so the same number in two
// windows gives two separate groups. The window owns the group; false when there is no current
// window.
bool GroupRadioButton::JoinGroup(int group) {
    QWidget* top = WindowWidget(CurrentControlWindow());
    if (top == nullptr) {
        return false;
    }
    const QString name = QStringLiteral("kvRadioGroup%1").arg(group);
    auto* buttons = top->findChild<QButtonGroup*>(name, Qt::FindDirectChildrenOnly);
    if (buttons == nullptr) {
        buttons = new QButtonGroup(top);
        buttons->setObjectName(name);
        // In an exclusive group Qt refuses to uncheck the checked button, and Uncheck would then
        // do nothing.
        buttons->setExclusive(false);
    }
    buttons->addButton(this);
    return true;
}

std::vector<GroupRadioButton*> GroupRadioButton::Members() const {
    std::vector<GroupRadioButton*> members;
    if (group() != nullptr) {
        // In the order they joined, which is the order they were made.
        for (QAbstractButton* button : group()->buttons()) {
            if (auto* radio = qobject_cast<GroupRadioButton*>(button)) {
                members.push_back(radio);
            }
        }
    }
    return members;
}

void GroupRadioButton::Choose(bool byUser) {
    // Taken before the state changes, so choosing a button already checked queues no event.
    const bool changed = !isChecked();
    setChecked(true);
    for (GroupRadioButton* other : Members()) {
        if (other != this) {
            other->setChecked(false);
        }
    }
    RefreshTabStops();
    if (byUser && changed) {
        PostControlEvent(id_, this, ControlEventType::Change);
    }
}

// May leave the whole group unchecked; the Tab stop then falls back to the first member.
void GroupRadioButton::Uncheck() {
    setChecked(false);
    RefreshTabStops();
}

void GroupRadioButton::RefreshTabStops() const {
    const std::vector<GroupRadioButton*> members = Members();
    const auto checked = std::find_if(members.begin(), members.end(),
                                      [](const GroupRadioButton* b) { return b->isChecked(); });
    if (members.empty()) {
        return;
    }
    // One member takes Tab, the checked one or else the first; the others still take focus by
    // click, and the arrow keys reach them.
    const GroupRadioButton* stop = checked != members.end() ? *checked : members.front();
    for (GroupRadioButton* member : members) {
        member->setFocusPolicy(member == stop ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

// Replaces Qt's toggle on a click, so a second click leaves the button checked.
void GroupRadioButton::nextCheckState() {
    Choose(true);
}

void GroupRadioButton::keyPressEvent(QKeyEvent* event) {
    int step = 0;
    switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Left:
            step = -1;
            break;
        case Qt::Key_Down:
        case Qt::Key_Right:
            step = 1;
            break;
        default:
            QRadioButton::keyPressEvent(event);
            return;
    }
    event->accept();
    const std::vector<GroupRadioButton*> members = Members();
    const auto count = static_cast<std::ptrdiff_t>(members.size());
    const std::ptrdiff_t at = std::find(members.begin(), members.end(), this) - members.begin();
    // Round the group, past the buttons that cannot be chosen now.
    for (std::ptrdiff_t i = 1; i < count; ++i) {
        // The second remainder keeps the place in range when stepping back: with 3 members, at 0
        // and step -1, -1 % 3 is -1, plus 3 gives 2, the last member.
        const std::ptrdiff_t place = ((at + step * i) % count + count) % count;
        GroupRadioButton* next = members[static_cast<std::size_t>(place)];
        if (next->isEnabled() && next->isVisible()) {
            next->setFocus(Qt::OtherFocusReason);
            next->Choose(true);
            return;
        }
    }
}

}  // namespace detail

bool CreateCheckBox(int id, int x, int y, int width, int height, const std::string& text,
                    bool checked) {
    auto* box = new QCheckBox(detail::ToQt(text));
    box->setChecked(checked);
    // Clicked is the user's (a click, Space, the access key), never the program's setChecked.
    QObject::connect(box, &QCheckBox::clicked, box,
                     [id, box] { detail::PostControlEvent(id, box, ControlEventType::Change); });
    return detail::PlaceNewControl(id, box, x, y, width, height);
}

bool CreateRadioButton(int id, int x, int y, int width, int height, const std::string& text,
                       int group, bool checked) {
    auto* button = new detail::GroupRadioButton(id, detail::ToQt(text));
    if (!button->JoinGroup(group)) {
        // The button has no parent yet, so nothing else would free it.
        delete button;
        return false;
    }
    if (!detail::PlaceNewControl(id, button, x, y, width, height)) {
        return false;
    }
    if (checked) {
        button->Choose(false);
    } else {
        // A new unchecked member must not add a second Tab stop to its group.
        button->RefreshTabStops();
    }
    return true;
}

bool IsControlChecked(int id) {
    const auto* button = qobject_cast<const QAbstractButton*>(detail::ControlWidget(id));
    return button != nullptr && button->isCheckable() && button->isChecked();
}

// Radio buttons go through their group so that the other members and the Tab stop follow. An id
// that is neither kind is ignored.
void SetControlChecked(int id, bool checked) {
    QWidget* widget = detail::ControlWidget(id);
    if (auto* radio = qobject_cast<detail::GroupRadioButton*>(widget)) {
        if (checked) {
            radio->Choose(false);
        } else {
            radio->Uncheck();
        }
    } else if (auto* box = qobject_cast<QCheckBox*>(widget)) {
        box->setChecked(checked);
    }
}

}  // namespace platform
