/*
 * Tells screen readers how to present the layer's windows, links, frames and status bar.
 * InstallAccessibility registers LayerWidgets with Qt, which calls it when it needs the accessible
 * interface of an object. Announcing a window and reporting its role meet in one property on the
 * widget: AnnounceWindow sets it, and role() reads it afresh at each query, so an interface made
 * earlier changes its answer too.
 */
#include "platform/qt/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "platform/qt/hyperlink.h"
#include "platform/qt/registry.h"
#include "platform/qt/text.h"
#include "platform/qt/top_window.h"
#include "platform/windows.h"

namespace platform {
namespace detail {
namespace {

constexpr char kAlertProperty[] = "kvAlert";

// The role follows the window's state, since a reader may have asked before the announcement.
class TopWindowAccessible : public QAccessibleWidget {
public:
    explicit TopWindowAccessible(QWidget* window)
        : QAccessibleWidget(window, QAccessible::Window) {}

    // A window that was never announced lacks the property, which then converts to false and gives
    // the plain window role.
    QAccessible::Role role() const override {
        return widget()->property(kAlertProperty).toBool() ? QAccessible::AlertMessage
                                                           : QAccessible::Window;
    }
};

// A link, followed through the reader's "press" as by a click.
class HyperlinkAccessible : public QAccessibleWidget {
public:
    explicit HyperlinkAccessible(Hyperlink* link) : QAccessibleWidget(link, QAccessible::Link) {}

    // The added action comes first and the inherited ones stay on offer; doAction hands those back
    // to the base class.
    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == pressAction()) {
            static_cast<Hyperlink*>(widget())->Follow();
        } else {
            QAccessibleWidget::doAction(action);
        }
    }
};

// Qt asks with the object's own class name first and, while no factory answers, with the names of
// its base classes in turn.
QAccessibleInterface* LayerWidgets(const QString& className, QObject* object) {
    if (className == QLatin1String(TopWindow::staticMetaObject.className())) {
        return new TopWindowAccessible(static_cast<QWidget*>(object));
    }
    if (className == QLatin1String(Hyperlink::staticMetaObject.className())) {
        return new HyperlinkAccessible(static_cast<Hyperlink*>(object));
    }
    auto* widget = static_cast<QWidget*>(object);
    // A container or a file list's frame holds controls; readers would call a plain frame a
    // window of its own.
    if (className == QLatin1String("QFrame") && object->property("kvControlId").isValid()) {
        return new QAccessibleWidget(widget, QAccessible::Pane);
    }
    if (className == QLatin1String("QWidget") &&
        object->property("kvEdge").toString() == QLatin1String("bottom")) {
        return new QAccessibleWidget(widget, QAccessible::StatusBar);
    }
    // Null lets Qt go on looking, so ordinary controls keep their standard interfaces.
    return nullptr;
}

}  // namespace

// Calls after the first do nothing. The flag has no lock, so calls must come from one thread.
void InstallAccessibility() {
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(LayerWidgets);
        installed = true;
    }
}

}  // namespace detail

// The property and texts are set before the event goes out, since a reader may query them while
// handling it. simplified() makes one line of the message: "Copy failed.\n\nDisk full" becomes
// "Copy failed. Disk full".
void AnnounceWindow(int window, const std::string& message) {
    QWidget* top = detail::WindowWidget(window);
    if (top == nullptr) {
        return;
    }
    const QString spoken = detail::ToQt(message).simplified();
    top->setProperty(detail::kAlertProperty, true);
    top->setAccessibleName(spoken);
    top->setAccessibleDescription(spoken);
    QAccessibleEvent alert(top, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

}  // namespace platform
