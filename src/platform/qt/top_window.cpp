#include "platform/qt/top_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QResizeEvent>

#include "platform/events.h"
#include "platform/qt/accessibility.h"
#include "platform/statusbar.h"
#include "platform/toolbar.h"

namespace platform::detail {

TopWindow::TopWindow(int number, Qt::WindowFlags flags) : QWidget(nullptr, flags), number_(number) {
    InstallAccessibility();
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void TopWindow::closeEvent(QCloseEvent* event) {
    if (closing_) {
        event->accept();
        return;
    }
    // The program's loop decides what a close request means; the window stays until then.
    event->ignore();
    RequestClose();
}

void TopWindow::RequestClose() {
    if (!ignoresClose_) {
        Event request;
        request.kind = EventKind::CloseRequest;
        request.window = number_;
        PostEvent(request);
    }
}

void TopWindow::keyPressEvent(QKeyEvent* event) {
    if (closedByEscape_ && event->key() == Qt::Key_Escape &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        if (!event->isAutoRepeat()) {
            RequestClose();
        }
        return;
    }
    QWidget::keyPressEvent(event);
}

void TopWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceEdgeBars();
    if (sizeProcedure_ != nullptr && !isMinimized()) {
        sizeProcedure_();
    }
}

void TopWindow::PlaceEdgeBars() {
    // The toolbar and the status bar follow the window's width by themselves; they overlay the
    // client area so the program's coordinates stay those of the whole client area.
    for (QObject* child : children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget == nullptr) {
            continue;
        }
        const QString edge = widget->property("kvEdge").toString();
        if (edge == QLatin1String("top")) {
            widget->setGeometry(0, 0, width(), kToolbarHeight);
        } else if (edge == QLatin1String("bottom")) {
            widget->setGeometry(0, height() - kStatusBarHeight, width(), kStatusBarHeight);
        }
    }
}

}  // namespace platform::detail
