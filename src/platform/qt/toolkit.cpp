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
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/event_queue.h"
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

// One call of RunWithUiAlive, shared by the user-interface thread that waits in it and the
// worker that runs its work. The worker only hands steps over and says it has finished; the
// user-interface thread runs the steps.
struct LongCall {
    QAbstractEventDispatcher* dispatcher = nullptr;  // set before the worker starts, then read
    std::mutex mutex;
    std::condition_variable stepDone;
    // Guarded by `mutex`: the step the worker waits for (set by the worker, cleared by the
    // user-interface thread once it ran), and whether the work has returned.
    const std::function<void()>* step = nullptr;
    bool finished = false;
};

// On a worker of RunWithUiAlive, the call it works for; null on every other thread.
thread_local LongCall* tWorkerCall = nullptr;

// A posted call is a wake-up that cannot be lost between the check and the wait.
void WakeUiThread(QAbstractEventDispatcher* dispatcher) {
    QMetaObject::invokeMethod(
        qApp, [] {}, Qt::QueuedConnection);
    if (dispatcher != nullptr) {
        dispatcher->wakeUp();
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
    if (tWorkerCall != nullptr) {
        work();
        return;
    }
    LongCall call;
    call.dispatcher = QAbstractEventDispatcher::instance();
    SocketActivityHold hold;
    std::thread worker([&] {
        tWorkerCall = &call;
        work();
        tWorkerCall = nullptr;
        {
            const std::lock_guard lock(call.mutex);
            call.finished = true;
        }
        WakeUiThread(call.dispatcher);
    });
    // Once the call is long, input is taken (and dropped) so that a close request is seen;
    // once the program's window asked to close, the call has kCloseGraceMs to return.
    const QDeadlineTimer inputHeld(kInputHeldMs, Qt::PreciseTimer);
    InputDrop drop;
    std::optional<QDeadlineTimer> closing;
    // Only wakes the wait below at the next of these two moments; started again for what is
    // left, since a wake-up may come a little early.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    std::unique_lock lock(call.mutex);
    while (!call.finished) {
        if (!closing && gProgramWindow >= 0 && queue::HoldsCloseRequestOf(gProgramWindow)) {
            closing.emplace(kCloseGraceMs, Qt::PreciseTimer);
        }
        const QDeadlineTimer& next = inputHeld.hasExpired() && closing ? *closing : inputHeld;
        if (!next.hasExpired()) {
            wake.start(static_cast<int>(std::max<qint64>(1, next.remainingTime())));
        }
        if (closing && closing->hasExpired()) {
            // A worker that has not returned by now may never: it cannot be stopped, and the
            // user who asked to close is not kept waiting for it.
            lock.unlock();
            EndProcessNow(0);
        }
        if (call.step != nullptr) {
            const std::function<void()>* step = call.step;
            lock.unlock();
            // The step may wait for the user, who then sees the folders as they are now.
            hold.Release();
            (*step)();
            lock.lock();
            call.step = nullptr;
            call.stepDone.notify_one();
            continue;
        }
        lock.unlock();
        hold.Engage();
        const bool isLong = inputHeld.hasExpired();
        if (isLong) {
            drop.Engage();
        }
        QCoreApplication::processEvents(
            (isLong ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents) |
            QEventLoop::ExcludeSocketNotifiers | QEventLoop::WaitForMoreEvents);
        drop.Pause();
        hold.Pause();
        lock.lock();
    }
    lock.unlock();
    worker.join();
}

void RunOnUiThread(const std::function<void()>& step) {
    LongCall* call = tWorkerCall;
    if (call == nullptr) {
        step();
        return;
    }
    std::unique_lock lock(call->mutex);
    call->step = &step;
    WakeUiThread(call->dispatcher);
    call->stepDone.wait(lock, [&] { return call->step == nullptr; });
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
