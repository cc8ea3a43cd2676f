#include "platform/toolkit.h"

#include <unistd.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDeadlineTimer>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QStringList>
#include <QTimer>
#include <QTranslator>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "platform/event_queue.h"
#include "platform/long_call_protocol.h"
#include "platform/qt/fonts.h"

namespace platform {
namespace {

std::unique_ptr<QApplication> gApplication;
// The window whose close request ends the program, -1 before the program says which.
int gProgramWindow = -1;

#ifndef Q_OS_WIN
// Without a desktop session (the offscreen platform) the toolkit searches no system folder for
// icon themes, and no theme is named; the desktop's own folders and the freedesktop default
// theme still give folders and file types their usual pictures.
void UseDesktopIcons() {
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString& folder :
         QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                   QStandardPaths::LocateDirectory)) {
        if (!paths.contains(folder)) {
            paths.append(folder);
        }
    }
    QIcon::setThemeSearchPaths(paths);
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor")) {
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    }
}

// Once installed, the desktop knows the program by its application id: the menu entry, the
// window's icon in the task bar, the grouping of its windows.
void UseInstalledIdentity() {
    const QString id = QStringLiteral(KV_APP_ID);
    QGuiApplication::setDesktopFileName(id);
    const QIcon icon = QIcon::fromTheme(id);
    if (!icon.isNull()) {
        QApplication::setWindowIcon(icon);
    }
}
#endif

// The program speaks French whatever the environment's language: standard buttons read "Oui",
// "Non", "Annuler", and numbers, sizes and dates are written the French way.
void LoadFrenchTexts() {
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    auto* translator = new QTranslator(qApp);
    if (translator->load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    }
}

// Keeps socket activity of the user-interface thread (the folder watches of the file lists
// above all) waiting while that thread only waits for a long call: handled meanwhile, each
// report would re-read a folder the call is still changing, at the cost of the call. The
// toolkit's GLib dispatcher ignores ExcludeSocketNotifiers, so a notifier that fires while
// engaged is switched off and switched on again on release, when its fd, still readable, fires
// it at once. Lives on the user-interface thread only.
constexpr char kReportsOnce[] = "kvReportsOnce";
class SocketActivityHold : public QObject {
public:
    SocketActivityHold() { qApp->installEventFilter(this); }
    ~SocketActivityHold() override {
        qApp->removeEventFilter(this);
        Release();
    }
    SocketActivityHold(const SocketActivityHold&) = delete;
    SocketActivityHold& operator=(const SocketActivityHold&) = delete;

    void Engage() { engaged_ = true; }
    void Pause() { engaged_ = false; }
    void Release() {
        engaged_ = false;
        for (const QPointer<QSocketNotifier>& notifier : held_) {
            if (!notifier.isNull()) {
                notifier->setEnabled(true);
            }
        }
        held_.clear();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!engaged_ || event->type() != QEvent::SockAct) {
            return false;
        }
        auto* notifier = qobject_cast<QSocketNotifier*>(watched);
        // A notifier whose descriptor tells each change once only (the mount table's) would
        // not fire again on release: it goes on meanwhile.
        if (notifier == nullptr || notifier->property(kReportsOnce).toBool()) {
            return false;
        }
        notifier->setEnabled(false);
        held_.emplace_back(notifier);
        return true;
    }

private:
    bool engaged_ = false;
    std::vector<QPointer<QSocketNotifier>> held_;
};

// A long call holds the user's input back (it waits in the toolkit's queue and is handled
// once the call is over) only this long; beyond it the call may be stuck for good, and input
// is taken and dropped, as a disabled window drops it, so that a close request gets through.
constexpr int kInputHeldMs = 1000;

// Drops the user's input to the widgets while engaged; the windows themselves still take
// theirs, so their close requests and their activation go on. Lives on the user-interface
// thread only.
class InputDrop : public QObject {
public:
    InputDrop() { qApp->installEventFilter(this); }
    ~InputDrop() override { qApp->removeEventFilter(this); }
    InputDrop(const InputDrop&) = delete;
    InputDrop& operator=(const InputDrop&) = delete;

    void Engage() { engaged_ = true; }
    void Pause() { engaged_ = false; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!engaged_) {
            return false;
        }
        switch (event->type()) {
            case QEvent::Shortcut:
            case QEvent::ShortcutOverride:
                return true;
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
            case QEvent::Wheel:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ContextMenu:
            case QEvent::InputMethod:
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
            case QEvent::TouchCancel:
            case QEvent::TabletPress:
            case QEvent::TabletMove:
            case QEvent::TabletRelease:
                return watched->isWidgetType();
            default:
                return false;
        }
    }

private:
    bool engaged_ = false;
};

// The user-interface thread waits for a long call in the toolkit's event loop, with socket
// activity held and, for the call's first kInputHeldMs, without user input; a posted call is a
// wake-up that cannot be lost between the check and the wait. Once the call is long, input is
// taken (and dropped) so that a close request is seen; once the program's window asked to
// close, the call has kCloseGraceMs to return.
class LongCallWaitQt : public LongCallWait {
public:
    LongCallWaitQt()
        : dispatcher_(QAbstractEventDispatcher::instance()),
          inputHeld_(kInputHeldMs, Qt::PreciseTimer) {
        wake_.setSingleShot(true);
        wake_.setTimerType(Qt::PreciseTimer);
    }

    bool Wait() override {
        if (!closing_ && gProgramWindow >= 0 && queue::HoldsCloseRequestOf(gProgramWindow)) {
            closing_.emplace(kCloseGraceMs, Qt::PreciseTimer);
        }
        if (closing_ && closing_->hasExpired()) {
            // A worker that has not returned by now may never: it cannot be stopped, and the
            // user who asked to close is not kept waiting for it.
            EndProcessNow(0);
        }
        // Only wakes the wait at the next of these two moments; started again for what is
        // left, since a wake-up may come a little early.
        const QDeadlineTimer& next = inputHeld_.hasExpired() && closing_ ? *closing_ : inputHeld_;
        if (!next.hasExpired()) {
            wake_.start(static_cast<int>(std::max<qint64>(1, next.remainingTime())));
        }
        hold_.Engage();
        const bool isLong = inputHeld_.hasExpired();
        if (isLong) {
            drop_.Engage();
        }
        QCoreApplication::processEvents(
            (isLong ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents) |
            QEventLoop::ExcludeSocketNotifiers | QEventLoop::WaitForMoreEvents);
        drop_.Pause();
        hold_.Pause();
        return true;
    }
    void Wake() override {
        QMetaObject::invokeMethod(
            qApp, [] {}, Qt::QueuedConnection);
        if (dispatcher_ != nullptr) {
            dispatcher_->wakeUp();
        }
    }
    // The step may wait for the user, who then sees the folders as they are now.
    void StepComing() override { hold_.Release(); }

private:
    QAbstractEventDispatcher* const dispatcher_;  // read by the worker too
    // The rest is the user-interface thread's only.
    const QDeadlineTimer inputHeld_;
    std::optional<QDeadlineTimer> closing_;
    QTimer wake_;
    SocketActivityHold hold_;
    InputDrop drop_;
};

}  // namespace

void InitToolkit(int& argc, char** argv) {
    if (QCoreApplication::instance() != nullptr) {
        return;
    }
    gApplication = std::make_unique<QApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Korvel Vireo"));
    QApplication::setQuitOnLastWindowClosed(false);
#ifndef Q_OS_WIN
    QApplication::setFont(detail::InterfaceFont());
    UseDesktopIcons();
    UseInstalledIdentity();
#endif
    LoadFrenchTexts();
}

void EndToolkit() {
    // Deleting one window may delete others it owns (dialogs, menus), so hold guarded pointers.
    std::vector<QPointer<QWidget>> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        windows.emplace_back(widget);
    }
    for (const auto& window : windows) {
        delete window.data();
    }
    gApplication.reset();
}

void RunWithUiAlive(const std::function<void()>& work) {
    RunWithUiAlive(work, std::chrono::milliseconds{0});
}

void RunWithUiAlive(const std::function<void()>& work, std::chrono::milliseconds glance) {
    RunLongCallWith<LongCallWaitQt>(work, glance);
}

void RunOnUiThread(const std::function<void()>& step) {
    HandBackStep(step);
}

void ProcessPendingToolkitEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void EndProgramOnClose(int window) {
    gProgramWindow = window;
}

void EndProcessNow(int code) {
    // Off the screen at once, even while the process waits for a worker the kernel holds.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        window->hide();
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    std::fflush(nullptr);
    _exit(code);
}

}  // namespace platform
