// The toolkit probe on Qt.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QMetaEnum>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

#include "platform/qt/registry.h"
#include "platform/qt/splitter.h"
#include "platform/qt/text.h"
#include "support/toolkit_probe.h"

namespace testing_support {
namespace {

// One row of the table that HoldKeyAsUser searches from the top. A key with no row there is not
// sent at all.
struct QtKey {
    platform::Key key;
    Qt::Key qtKey;
};

// Enter stands for Key_Return, the main keyboard's key; Qt reports the one on the numeric keypad
// as Key_Enter.
constexpr QtKey kQtKeys[] = {
    {platform::Key::Enter, Qt::Key_Return},  {platform::Key::Escape, Qt::Key_Escape},
    {platform::Key::Tab, Qt::Key_Tab},       {platform::Key::Backspace, Qt::Key_Backspace},
    {platform::Key::Delete, Qt::Key_Delete}, {platform::Key::Menu, Qt::Key_Menu},
    {platform::Key::F1, Qt::Key_F1},         {platform::Key::F2, Qt::Key_F2},
    {platform::Key::F3, Qt::Key_F3},         {platform::Key::F4, Qt::Key_F4},
    {platform::Key::F5, Qt::Key_F5},         {platform::Key::F6, Qt::Key_F6},
    {platform::Key::F7, Qt::Key_F7},         {platform::Key::F8, Qt::Key_F8},
    {platform::Key::F9, Qt::Key_F9},         {platform::Key::F10, Qt::Key_F10},
    {platform::Key::F11, Qt::Key_F11},       {platform::Key::F12, Qt::Key_F12},
    {platform::Key::LetterF, Qt::Key_F},     {platform::Key::LetterV, Qt::Key_V},
};

std::string Text(const QAccessibleInterface& object, QAccessible::Text which) {
    return platform::detail::FromQt(object.text(which));
}

// The name comes from Qt's own enum data. valueToKey gives null for a value with no enumerator,
// such as a custom role, and the role is then shown as its decimal number.
std::string RoleName(QAccessible::Role role) {
    const char* name = QMetaEnum::fromType<QAccessible::Role>().valueToKey(role);
    return name ? name : std::to_string(static_cast<int>(role));
}

// Climbs from the object through its parents to the nearest one that carries a control number, so
// a part inside a control, such as a viewport, reports the control it belongs to. The result is -1
// when there is none up to the window.
int ControlOf(const QObject* object) {
    for (const QObject* o = object; o != nullptr; o = o->parent()) {
        // An object without this property yields an invalid QVariant, which keeps "no number"
        // apart from a control numbered 0.
        const QVariant id = o->property("kvControlId");
        if (id.isValid()) {
            return id.toInt();
        }
        // The window's own property has been read by now. Going further would reach the window
        // that owns this one and could report a control of the wrong window.
        if (o->isWidgetType() && static_cast<const QWidget*>(o)->isWindow()) {
            break;
        }
    }
    return -1;
}

// Adds the object before its children, so the nodes come out in reading order and the depth alone
// is enough to rebuild the tree.
void Walk(QAccessibleInterface* object, int depth, int control,
          std::vector<AccessibleNode>& nodes) {
    if (object == nullptr || !object->isValid()) {
        return;
    }
    // Items such as table cells often have no QObject behind them; they take the number handed
    // down by their parent. An object that has one is looked up afresh, even if that gives -1.
    const int own = object->object() ? ControlOf(object->object()) : control;
    nodes.push_back(AccessibleNode{RoleName(object->role()), Text(*object, QAccessible::Name),
                                   Text(*object, QAccessible::Description), own, depth});
    for (int i = 0; i < object->childCount(); ++i) {
        Walk(object->child(i), depth + 1, own, nodes);
    }
}

// Finds the view that shows a list's items. A control that is no view itself, such as a combo box,
// is searched for a visible view among its descendants, so a closed drop-down list gives null.
QAbstractItemView* ShownView(int list) {
    QWidget* control = platform::detail::ControlWidget(list);
    if (auto* view = qobject_cast<QAbstractItemView*>(control)) {
        return view;  // a table is its own view
    }
    if (control == nullptr) {
        return nullptr;
    }
    for (QAbstractItemView* view : control->findChildren<QAbstractItemView*>()) {
        if (view->isVisible()) {
            return view;
        }
    }
    return nullptr;
}

}  // namespace

// A timer of zero milliseconds fires from the event loop, so the work runs after this call has
// returned and not inside it.
void RunSoon(std::function<void()> work) {
    QTimer::singleShot(0, std::move(work));
}

struct Timeout::State {
    QTimer timer;
};

Timeout::Timeout(int milliseconds, std::function<void()> work) : state_(new State) {
    state_->timer.setSingleShot(true);
    // The connection has no context object, so it lasts exactly as long as the timer that sends
    // the signal.
    QObject::connect(&state_->timer, &QTimer::timeout, std::move(work));
    state_->timer.start(milliseconds);
}

// Defaulted here, where State is a complete type. Its timer is destroyed with it, so work that is
// still waiting never runs.
Timeout::~Timeout() = default;

struct TickCounter::State {
    QTimer timer;
    int ticks = 0;
};

TickCounter::TickCounter() : state_(new State) {
    state_->timer.setInterval(1);
    // Captures the State and not the counter. The timer is a member of that same State, so the
    // pointer holds for as long as the timer can fire.
    QObject::connect(&state_->timer, &QTimer::timeout, [state = state_.get()] { ++state->ticks; });
    state_->timer.start();
}

TickCounter::~TickCounter() = default;

// Grows only while an event loop runs on this thread; a blocked thread leaves the count where it
// was.
int TickCounter::Ticks() const {
    return state_->ticks;
}

void ClickAsUser(int control) {
    QWidget* widget = platform::detail::ControlWidget(control);
    if (widget == nullptr) {
        return;
    }
    // A check box or a radio button is clicked where the user aims: its mark, since its label
    // ends before the control's width does.
    const auto* button = qobject_cast<const QAbstractButton*>(widget);
    // A check box 200 wide and 20 high is clicked at (10, 10), half its height from the left edge,
    // where its middle would be near x = 100 and could miss a short label.
    const QPoint at = button != nullptr && button->isCheckable()
                          ? QPoint(widget->height() / 2, widget->height() / 2)
                          : widget->rect().center();
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
}

// close() runs the window's close event before it returns, and returns false when the window
// refuses it. A missing window also gives false.
bool AskToCloseAsUser(int window) {
    QWidget* widget = platform::detail::WindowWidget(window);
    return widget != nullptr && widget->close();
}

void DragSplitterBar(int splitter, int firstWidth) {
    // The cast gives null both for a missing control and for one that is no splitter, so either
    // leaves everything as it was.
    if (auto* bar =
            qobject_cast<platform::detail::Splitter*>(platform::detail::ControlWidget(splitter))) {
        bar->DragBarTo(firstWidth);
    }
}

bool WaitUntilActive(int window) {
    QWidget* top = platform::detail::WindowWidget(window);
    // Runs the event loop while it waits, up to Qt's default limit, and returns false if the
    // window has not become active by then.
    return top != nullptr && QTest::qWaitForWindowActive(top);
}

void PressKeyAsUser(const platform::KeyStroke& stroke) {
    HoldKeyAsUser(stroke, 0);
}

// Sends one press, then `repeats` further presses, then one release. PressKeyAsUser passes 0 and
// so gets a plain press and release.
void HoldKeyAsUser(const platform::KeyStroke& stroke, int repeats) {
    const auto* known = std::find_if(std::begin(kQtKeys), std::end(kQtKeys),
                                     [&](const QtKey& k) { return k.key == stroke.key; });
    // With no focused widget the key goes to the active window. With neither, nothing is sent.
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr) {
        target = QApplication::activeWindow();
    }
    if (known == std::end(kQtKeys) || target == nullptr) {
        return;
    }
    Qt::KeyboardModifiers held;
    held.setFlag(Qt::ShiftModifier, (stroke.modifiers & platform::kShift) != 0);
    held.setFlag(Qt::ControlModifier, (stroke.modifiers & platform::kControl) != 0);
    held.setFlag(Qt::AltModifier, (stroke.modifiers & platform::kAlt) != 0);
    QTest::keyPress(target, known->qtKey, held);
    for (int i = 0; i < repeats; ++i) {
        // The last argument marks the event as an auto-repeat, which is how a widget tells a held
        // key from a second press.
        QKeyEvent again(QEvent::KeyPress, known->qtKey, held, QString(), true);
        QApplication::sendEvent(target, &again);
    }
    // Only one release follows, however many repeats were sent, and it carries the same modifiers
    // as the press.
    QTest::keyRelease(target, known->qtKey, held);
}

std::vector<AccessibleNode> AccessibleTreeOf(int window) {
    std::vector<AccessibleNode> nodes;
    if (QWidget* top = platform::detail::WindowWidget(window)) {
        // The window is at depth 0, and objects below it count as outside any control until one
        // with a number is met.
        Walk(QAccessible::queryAccessibleInterface(top), 0, -1, nodes);
    }
    return nodes;
}

// Lists the direct children of the shown view only. A list that is missing or not shown gives an
// empty result.
std::vector<AccessibleItem> AccessibleItemsOf(int list) {
    std::vector<AccessibleItem> items;
    QAbstractItemView* view = ShownView(list);
    QAccessibleInterface* shown = view ? QAccessible::queryAccessibleInterface(view) : nullptr;
    if (shown == nullptr) {
        return items;
    }
    for (int i = 0; i < shown->childCount(); ++i) {
        QAccessibleInterface* item = shown->child(i);
        if (item == nullptr) {
            continue;
        }
        // Row and column stay -1 for an item that offers no table cell interface.
        AccessibleItem entry{-1, -1, Text(*item, QAccessible::Name),
                             Text(*item, QAccessible::Description)};
        if (QAccessibleTableCellInterface* cell = item->tableCellInterface()) {
            entry.row = cell->rowIndex();
            entry.column = cell->columnIndex();
        }
        items.push_back(entry);
    }
    return items;
}

// Presses through the accessibility interface, with no mouse or key event of its own. True means
// that the control offers a press action and was asked to do it, not that anything changed.
bool PressAsReader(int control) {
    QWidget* widget = platform::detail::ControlWidget(control);
    QAccessibleInterface* object = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    QAccessibleActionInterface* actions = object ? object->actionInterface() : nullptr;
    if (actions == nullptr ||
        !actions->actionNames().contains(QAccessibleActionInterface::pressAction())) {
        return false;
    }
    actions->doAction(QAccessibleActionInterface::pressAction());
    return true;
}

bool ReadersSeeTheToolkit() {
    return true;
}

platform::Geometry MenuAreaIn(int menu, int window) {
    QWidget* top = platform::detail::WindowWidget(window);
    // An open menu is a top-level widget of its own, so it is looked for among these and not among
    // the window's children.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* shown = qobject_cast<QMenu*>(widget);
        if (top != nullptr && shown != nullptr && shown->isVisible() &&
            shown->property("kvMenu").toInt() == menu) {
            // The menu's position is on the screen, the answer is relative to the window: a menu
            // at (120, 150) over a window whose inside starts at (100, 100) gives (20, 50).
            const QPoint at = top->mapFromGlobal(shown->pos());
            return {at.x(), at.y(), shown->width(), shown->height()};
        }
    }
    return {};
}

int WindowOfControl(int control) {
    const QWidget* widget = platform::detail::ControlWidget(control);
    return widget == nullptr ? -1 : platform::detail::WindowNumberOf(widget);
}

// Every visible top-level widget counts, so an open menu or other popup adds to the number too.
int ShownWindowCount() {
    int shown = 0;
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        shown += widget->isVisible() ? 1 : 0;
    }
    return shown;
}

WindowFrame FrameOf(int window) {
    const QWidget* widget = platform::detail::WindowWidget(window);
    if (widget == nullptr) {
        return {};
    }
    const Qt::WindowFlags flags = widget->windowFlags();
    WindowFrame frame;
    frame.toolWindow = flags.testFlag(Qt::Tool);
    frame.systemMenu = flags.testFlag(Qt::WindowSystemMenuHint);
    frame.closeBox = flags.testFlag(Qt::WindowCloseButtonHint);
    frame.minimizeBox = flags.testFlag(Qt::WindowMinimizeButtonHint);
    frame.maximizeBox = flags.testFlag(Qt::WindowMaximizeButtonHint);
    // A window cannot be resized when its smallest and largest sizes are the same.
    frame.fixedSize = widget->minimumSize() == widget->maximumSize();
    // A window that has a parent widget is owned by it: it stays above it and is destroyed with
    // it.
    frame.owned = widget->parentWidget() != nullptr;
    // Qt places a window by its own size; the window system adds its frame around it.
    frame.x = widget->pos().x();
    frame.y = widget->pos().y();
    frame.width = widget->width();
    frame.height = widget->height();
    return frame;
}

platform::Geometry ScreenWorkArea() {
    // The available part of the screen leaves out what the system reserves, such as a task bar.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    return {area.x(), area.y(), area.width(), area.height()};
}

namespace {

Qt::KeyboardModifiers QtModifiers(unsigned modifiers) {
    Qt::KeyboardModifiers held;
    held.setFlag(Qt::ShiftModifier, (modifiers & platform::kShift) != 0);
    held.setFlag(Qt::ControlModifier, (modifiers & platform::kControl) != 0);
    held.setFlag(Qt::AltModifier, (modifiers & platform::kAlt) != 0);
    return held;
}

QWidget* KeyboardTarget() {
    QWidget* target = QApplication::focusWidget();
    return target != nullptr ? target : QApplication::activeWindow();
}

QTableView* TableView(int table) {
    return qobject_cast<QTableView*>(platform::detail::ControlWidget(table));
}

// Joins the areas of the row's first and last cells, in the viewport's coordinates. The model
// needs at least one column.
QRect RowArea(const QTableView& view, int row) {
    const QAbstractItemModel& rows = *view.model();
    return view.visualRect(rows.index(row, 0))
        .united(view.visualRect(rows.index(row, rows.columnCount() - 1)));
}

}  // namespace

void PressControlKeyAsUser(ControlKey key, unsigned modifiers) {
    // Indexed by the value of ControlKey, so the order here must follow the order of that enum.
    constexpr Qt::Key kKeys[] = {Qt::Key_Space, Qt::Key_Up,   Qt::Key_Down, Qt::Key_Left,
                                 Qt::Key_Right, Qt::Key_Home, Qt::Key_End,  Qt::Key_A};
    if (QWidget* target = KeyboardTarget()) {
        QTest::keyClick(target, kKeys[static_cast<int>(key)], QtModifiers(modifiers));
    }
}

void TypeAsUser(const std::string& text) {
    for (const QChar typed : platform::detail::ToQt(text)) {
        // Looked up again for each character, since the one before may have moved the focus.
        // Typing stops once there is no target.
        QWidget* target = KeyboardTarget();
        if (target == nullptr) {
            return;
        }
        // The key of a letter or digit of the keyboard's own; any other character comes as
        // text alone, as a keyboard layout or a compose sequence types it.
        const bool plain = typed.unicode() < 0x80 && typed.isLetterOrNumber();
        // Qt's codes for letters and digits equal the upper-case character: "a" is sent as key
        // 0x41, Key_A, with the text "a". A character such as "é" goes out as Key_unknown with its
        // text.
        QTest::sendKeyEvent(
            QTest::Click, target,
            plain ? static_cast<Qt::Key>(typed.toUpper().unicode()) : Qt::Key_unknown,
            QString(typed), Qt::NoModifier);
    }
}

void ClickTableRowAsUser(int table, int row, MouseButton button, unsigned modifiers) {
    if (QTableView* view = TableView(table)) {
        // The cells are drawn in the viewport and visualRect answers in its coordinates, so the
        // click must go there and not to the view itself.
        QTest::mouseClick(
            view->viewport(), button == MouseButton::Left ? Qt::LeftButton : Qt::RightButton,
            QtModifiers(modifiers), view->visualRect(view->model()->index(row, 0)).center());
    }
}

void DoubleClickTableRowAsUser(int table, int row) {
    if (QTableView* view = TableView(table)) {
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {},
                           view->visualRect(view->model()->index(row, 0)).center());
    }
}

std::string TableCellShown(int table, int row, int column) {
    const QTableView* view = TableView(table);
    // Reads the text the model hands out for display, not the painted pixels.
    return view ? platform::detail::FromQt(
                      view->model()->index(row, column).data(Qt::DisplayRole).toString())
                : std::string();
}

std::string TableColumnTitle(int table, int column) {
    const QTableView* view = TableView(table);
    return view ? platform::detail::FromQt(
                      view->model()->headerData(column, Qt::Horizontal).toString())
                : std::string();
}

bool TableRowShowsColour(int table, int row, platform::Rgb colour) {
    QTableView* view = TableView(table);
    if (view == nullptr) {
        return false;
    }
    // grab renders the row afresh, so another window in front does not matter. The loops go by the
    // picture's own size, which may exceed the row's on a scaled screen.
    const QImage shown = view->viewport()->grab(RowArea(*view, row)).toImage();
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            // The three channel differences are added up and must stay below 48. For the colour
            // (200, 0, 0), a pixel (190, 20, 10) differs by 40 and matches; (180, 20, 10) differs
            // by 50 and does not.
            const QColor pixel = shown.pixelColor(x, y);
            // Smoothed glyphs blend into the background: the core of a stroke keeps the colour.
            if (std::abs(pixel.red() - colour.r) + std::abs(pixel.green() - colour.g) +
                    std::abs(pixel.blue() - colour.b) <
                48) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace testing_support
