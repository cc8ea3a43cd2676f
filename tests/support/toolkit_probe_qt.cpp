// The toolkit probe on Qt.
#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "platform/qt/registry.h"
#include "platform/qt/splitter.h"
#include "support/toolkit_probe.h"

namespace testing_support {

void RunSoon(std::function<void()> work) {
    QTimer::singleShot(0, std::move(work));
}

struct Timeout::State {
    QTimer timer;
};

Timeout::Timeout(int milliseconds, std::function<void()> work) : state_(new State) {
    state_->timer.setSingleShot(true);
    QObject::connect(&state_->timer, &QTimer::timeout, std::move(work));
    state_->timer.start(milliseconds);
}

Timeout::~Timeout() = default;

struct TickCounter::State {
    QTimer timer;
    int ticks = 0;
};

TickCounter::TickCounter() : state_(new State) {
    state_->timer.setInterval(1);
    QObject::connect(&state_->timer, &QTimer::timeout, [state = state_.get()] { ++state->ticks; });
    state_->timer.start();
}

TickCounter::~TickCounter() = default;

int TickCounter::Ticks() const {
    return state_->ticks;
}

void ClickAsUser(int control) {
    if (QWidget* widget = platform::detail::ControlWidget(control)) {
        QTest::mouseClick(widget, Qt::LeftButton);
    }
}

bool AskToCloseAsUser(int window) {
    QWidget* widget = platform::detail::WindowWidget(window);
    return widget != nullptr && widget->close();
}

void DragSplitterBar(int splitter, int firstWidth) {
    if (auto* bar =
            qobject_cast<platform::detail::Splitter*>(platform::detail::ControlWidget(splitter))) {
        bar->DragBarTo(firstWidth);
    }
}

int WindowOfControl(int control) {
    const QWidget* widget = platform::detail::ControlWidget(control);
    return widget == nullptr ? -1 : platform::detail::WindowNumberOf(widget);
}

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
    frame.fixedSize = widget->minimumSize() == widget->maximumSize();
    frame.owned = widget->parentWidget() != nullptr;
    frame.x = widget->pos().x();
    frame.y = widget->pos().y();
    return frame;
}

platform::Geometry ScreenWorkArea() {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    return {area.x(), area.y(), area.width(), area.height()};
}

}  // namespace testing_support
