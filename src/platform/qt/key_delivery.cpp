#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QVariant>
#include <algorithm>
#include <optional>

#include "platform/events.h"
#include "platform/keys.h"
#include "platform/qt/key_keeper.h"
#include "platform/qt/registry.h"
#include "platform/qt/top_window.h"

namespace platform {
namespace {

constexpr char kStrokesProperty[] = "kvKeyStrokes";

struct KeyName {
    int qtKey;
    Key key;
};

constexpr KeyName kKeys[] = {
    {Qt::Key_Return, Key::Enter},  {Qt::Key_Enter, Key::Enter}, {Qt::Key_Escape, Key::Escape},
    {Qt::Key_Tab, Key::Tab},       {Qt::Key_Backtab, Key::Tab}, {Qt::Key_Backspace, Key::Backspace},
    {Qt::Key_Delete, Key::Delete}, {Qt::Key_Menu, Key::Menu},   {Qt::Key_F1, Key::F1},
    {Qt::Key_F2, Key::F2},         {Qt::Key_F3, Key::F3},       {Qt::Key_F4, Key::F4},
    {Qt::Key_F5, Key::F5},         {Qt::Key_F6, Key::F6},       {Qt::Key_F7, Key::F7},
    {Qt::Key_F8, Key::F8},         {Qt::Key_F9, Key::F9},       {Qt::Key_F10, Key::F10},
    {Qt::Key_F11, Key::F11},       {Qt::Key_F12, Key::F12},     {Qt::Key_F, Key::LetterF},
    {Qt::Key_V, Key::LetterV},
};

// A stroke held with the Meta key, or of a key the program does not know, is none of its own.
std::optional<KeyStroke> StrokeOf(const QKeyEvent& event) {
    const Qt::KeyboardModifiers held = event.modifiers();
    if (held.testFlag(Qt::MetaModifier)) {
        return std::nullopt;
    }
    const auto* known = std::find_if(std::begin(kKeys), std::end(kKeys),
                                     [&](const KeyName& k) { return k.qtKey == event.key(); });
    if (known == std::end(kKeys)) {
        return std::nullopt;
    }
    KeyStroke stroke{known->key, kNoModifier};
    // Shift+Tab arrives as Backtab, with or without the Shift modifier.
    if (held.testFlag(Qt::ShiftModifier) || event.key() == Qt::Key_Backtab) {
        stroke.modifiers |= kShift;
    }
    if (held.testFlag(Qt::ControlModifier)) {
        stroke.modifiers |= kControl;
    }
    if (held.testFlag(Qt::AltModifier)) {
        stroke.modifiers |= kAlt;
    }
    return stroke;
}

int Encode(const KeyStroke& stroke) {
    return static_cast<int>(stroke.key) << 8 | static_cast<int>(stroke.modifiers);
}

bool Delivers(const QWidget& window, const KeyStroke& stroke) {
    return window.property(kStrokesProperty).value<QList<int>>().contains(Encode(stroke));
}

// The registered control that holds `widget` (a view inside a file list is the list).
int ControlIdOf(const QWidget* widget) {
    for (const QWidget* w = widget; w != nullptr && !w->isWindow(); w = w->parentWidget()) {
        const QVariant id = w->property("kvControlId");
        if (id.isValid()) {
            return id.toInt();
        }
    }
    return -1;
}

// Sees each key press before the widget it is sent to, which is the focused one: the toolkit
// hands it on to the parents only when that widget leaves it.
class KeyDelivery : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !receiver->isWidgetType()) {
            return false;
        }
        auto* widget = static_cast<QWidget*>(receiver);
        auto* window = qobject_cast<detail::TopWindow*>(widget->window());
        const auto& press = static_cast<const QKeyEvent&>(*event);
        const std::optional<KeyStroke> stroke = StrokeOf(press);
        if (window == nullptr || !stroke || !Delivers(*window, *stroke)) {
            return false;
        }
        if (const auto* keeper = dynamic_cast<const detail::KeyKeeper*>(widget);
            keeper != nullptr && keeper->KeepsKey(press)) {
            return false;
        }
        event->accept();
        if (!press.isAutoRepeat()) {
            Event report;
            report.kind = EventKind::KeyPressed;
            report.window = window->Number();
            report.source = ControlIdOf(widget);
            report.key = *stroke;
            PostEvent(report);
        }
        return true;
    }
};

void InstallKeyDelivery() {
    static QPointer<KeyDelivery> delivery;
    if (!delivery && qApp != nullptr) {
        delivery = new KeyDelivery(qApp);
        qApp->installEventFilter(delivery);
    }
}

}  // namespace

void DeliverKeyStrokes(int window, const std::vector<KeyStroke>& strokes) {
    QWidget* top = detail::WindowWidget(window);
    if (top == nullptr) {
        return;
    }
    InstallKeyDelivery();
    QList<int> encoded;
    for (const KeyStroke& stroke : strokes) {
        encoded.append(Encode(stroke));
    }
    // Kept on the window itself, so that they end with it.
    top->setProperty(kStrokesProperty, QVariant::fromValue(encoded));
}

void FocusControl(int id) {
    QWidget* control = detail::ControlWidget(id);
    if (control == nullptr) {
        return;
    }
    // A control made of several widgets (a file list and its views) takes the focus in the
    // first one shown that can take it.
    QWidget* target = control;
    if (control->focusPolicy() == Qt::NoFocus && control->focusProxy() == nullptr) {
        const QList<QWidget*> parts = control->findChildren<QWidget*>();
        const auto shown = std::find_if(parts.begin(), parts.end(), [](const QWidget* part) {
            return part->isVisible() && (part->focusPolicy() & Qt::TabFocus) != 0;
        });
        if (shown != parts.end()) {
            target = *shown;
        }
    }
    target->setFocus(Qt::OtherFocusReason);
}

int FocusedControl() {
    return ControlIdOf(QApplication::focusWidget());
}

}  // namespace platform
