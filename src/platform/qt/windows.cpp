/*
 * Opens, changes and closes the program's top-level windows, which callers know only by number. A
 * table maps each number to its Qt widget, and calls look the widget up there at the moment they
 * need it. Where a number has no live window, changes do nothing and queries answer with 0, false,
 * an empty text or -1. Opening under a number in use closes the earlier window first, and closing
 * a window closes the ones it owns before it.
 */
#include "platform/windows.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <map>
#include <vector>

#include "platform/qt/registry.h"
#include "platform/qt/text.h"
#include "platform/qt/top_window.h"

namespace platform {
namespace detail {
namespace {

// The guarded pointers turn null when Qt deletes a widget directly, as EndToolkit does, so an
// entry can outlive its window.
std::map<int, QPointer<TopWindow>>& Windows() {
    static std::map<int, QPointer<TopWindow>> windows;
    return windows;
}

// Null both for a number never opened and for an entry whose widget is already gone.
TopWindow* Top(int window) {
    auto& windows = Windows();
    auto it = windows.find(window);
    return it == windows.end() ? nullptr : it->second.data();
}

int FreeWindowNumber() {
    // Numbered windows of the program are small; automatic ones start well above them.
    int number = 1000;
    // With 1000 and 1001 open this gives 1002; once 1000 is closed, the next call gives 1000
    // again.
    while (Top(number) != nullptr) {
        ++number;
    }
    return number;
}

Qt::WindowFlags FlagsFor(unsigned flags) {
    // A tool window returns here, so the system menu, minimize and maximize flags have no effect
    // on it.
    if ((flags & kWindowToolWindow) != 0) {
        return Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    }
    Qt::WindowFlags qtFlags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if ((flags & kWindowSystemMenu) != 0) {
        qtFlags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
    if ((flags & kWindowMinimizeBox) != 0) {
        qtFlags |= Qt::WindowMinimizeButtonHint;
    }
    if ((flags & kWindowMaximizeBox) != 0) {
        qtFlags |= Qt::WindowMaximizeButtonHint;
    }
    return qtFlags;
}

}  // namespace

QWidget* WindowWidget(int window) {
    return Top(window);
}

}  // namespace detail

using detail::Top;

namespace {

// Returns the window's number, or -1 without a QApplication or with a client size that is not
// positive.
int Open(int window, QWidget* owner, int clientWidth, int clientHeight, const std::string& title,
         unsigned flags) {
    if (qApp == nullptr || clientWidth <= 0 || clientHeight <= 0) {
        return -1;
    }
    const int number = window == kAnyWindow ? detail::FreeWindowNumber() : window;
    CloseWindowById(number);
    Qt::WindowFlags qtFlags = detail::FlagsFor(flags);
    if (owner != nullptr && !qtFlags.testFlag(Qt::Tool)) {
        // Window managers keep a window in front of its owner, and out of the task bar, when
        // it is a dialog for it (Qt names no owner for a plain window); modal it is not.
        qtFlags = (qtFlags & ~Qt::WindowType_Mask) | Qt::Dialog;
    }
    auto* top = new detail::TopWindow(number, qtFlags);
    // The flags are passed again because setParent without them would turn the window into a plain
    // child widget inside its owner.
    if (owner != nullptr) {
        // A window with a parent widget stays a window of its own, and goes with its owner.
        top->setParent(owner, qtFlags);
    }
    top->SetClosedByEscape((flags & kWindowClosedByEscape) != 0);
    top->setWindowTitle(detail::ToQt(title));
    top->resize(clientWidth, clientHeight);
    if ((flags & kWindowSizeable) == 0) {
        top->setFixedSize(clientWidth, clientHeight);
    }
    if ((flags & kWindowCentered) != 0) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            // The free area may not start at 0: for 1920 x 1040 at (0, 40), an 800 x 600 client
            // goes to x = 560, y = 40 + 220 = 260.
            top->move(area.x() + (area.width() - clientWidth) / 2,
                      area.y() + (area.height() - clientHeight) / 2);
        }
    }
    // Entered before it is shown, so that whatever runs during the show already finds the window
    // by its number.
    detail::Windows()[number] = top;
    detail::SetCurrentControlWindow(number);
    top->show();
    top->raise();
    top->activateWindow();
    return number;
}

}  // namespace

int OpenWindow(int window, int clientWidth, int clientHeight, const std::string& title,
               unsigned flags) {
    return Open(window, nullptr, clientWidth, clientHeight, title, flags);
}

int OpenOwnedWindow(int window, int owner, int clientWidth, int clientHeight,
                    const std::string& title, unsigned flags) {
    detail::TopWindow* ownerTop = Top(owner);
    // A window cannot own itself: Open closes the current holder of the number first, which would
    // delete the owner it is about to use.
    if (ownerTop == nullptr || owner == window) {
        return -1;
    }
    return Open(window, ownerTop, clientWidth, clientHeight, title, flags);
}

int WindowOwner(int window) {
    const detail::TopWindow* top = Top(window);
    const auto* owner = top ? qobject_cast<const detail::TopWindow*>(top->parentWidget()) : nullptr;
    return owner ? owner->Number() : -1;
}

bool IsWindowOpen(int window) {
    return Top(window) != nullptr;
}

void CloseWindowById(int window) {
    detail::TopWindow* top = Top(window);
    // Erased even when the widget is gone, which clears a stale entry.
    detail::Windows().erase(window);
    if (top == nullptr) {
        return;
    }
    // The windows it owns go first, each as if closed by itself.
    std::vector<int> owned;
    // The numbers are collected first because each recursive close erases from this same map. If 1
    // owns 2 and 2 owns 3, closing 1 deletes 3, then 2, then 1.
    for (const auto& [number, other] : detail::Windows()) {
        if (other && other->parentWidget() == top) {
            owned.push_back(number);
        }
    }
    for (int number : owned) {
        CloseWindowById(number);
    }
    detail::ForgetControlsOf(window);
    // Without this, a close event during the teardown would be refused and queued as a close
    // request.
    top->AllowClose();
    top->hide();
    delete top;
}

void SetWindowTitle(int window, const std::string& title) {
    if (auto* top = Top(window)) {
        top->setWindowTitle(detail::ToQt(title));
    }
}

std::string WindowTitle(int window) {
    auto* top = Top(window);
    return top ? detail::FromQt(top->windowTitle()) : std::string();
}

void SetWindowMinimumClientSize(int window, int width, int height) {
    if (auto* top = Top(window)) {
        top->setMinimumSize(width, height);
    }
}

// The toolbar and the status bar overlay the client area, so the client sizes include them.
int WindowClientWidth(int window) {
    auto* top = Top(window);
    return top ? top->width() : 0;
}

int WindowClientHeight(int window) {
    auto* top = Top(window);
    return top ? top->height() : 0;
}

void SetWindowEnabled(int window, bool enabled) {
    if (auto* top = Top(window)) {
        top->setEnabled(enabled);
    }
}

bool IsWindowEnabled(int window) {
    auto* top = Top(window);
    return top != nullptr && top->isEnabled();
}

void SetWindowTopmost(int window, bool topmost) {
    if (auto* top = Top(window)) {
        // Changing a window flag hides the window in Qt, so visibility is read beforehand and only
        // a window that was showing is shown again.
        const bool visible = top->isVisible();
        top->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
        if (visible) {
            top->show();
        }
    }
}

bool IsWindowTopmost(int window) {
    auto* top = Top(window);
    return top != nullptr && top->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void ActivateWindowById(int window) {
    if (auto* top = Top(window)) {
        top->activateWindow();
    }
}

// Paints before returning, without waiting for the event loop.
void RepaintWindowNow(int window) {
    if (auto* top = Top(window)) {
        top->repaint();
    }
}

// While set, a close request or Escape is still refused by the window but queues no event.
void SetWindowIgnoresCloseRequests(int window, bool ignore) {
    if (auto* top = Top(window)) {
        top->SetIgnoresClose(ignore);
    }
}

void ResizeWindowClient(int window, int width, int height) {
    if (auto* top = Top(window)) {
        top->resize(width, height);
    }
}

void MaximizeWindowById(int window) {
    if (auto* top = Top(window)) {
        top->showMaximized();
    }
}

void RestoreWindowById(int window) {
    if (auto* top = Top(window)) {
        top->showNormal();
    }
}

// The procedure runs inside the window's resize handling, after the edge bars are placed, and not
// while minimized; null unbinds it.
void BindSizeEvent(int window, void (*procedure)()) {
    if (auto* top = Top(window)) {
        top->BindSizeProcedure(procedure);
    }
}

}  // namespace platform
