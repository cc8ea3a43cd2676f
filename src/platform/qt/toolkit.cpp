#include "platform/toolkit.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QStandardPaths>
#include <QStringList>
#include <QTranslator>
#include <QWidget>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "platform/qt/fonts.h"

namespace platform {
namespace {

std::unique_ptr<QApplication> gApplication;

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
    std::atomic<bool> done{false};
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    std::thread worker([&] {
        work();
        done.store(true);
        // A posted call is a wake-up that cannot be lost between the check and the wait.
        QMetaObject::invokeMethod(
            qApp, [] {}, Qt::QueuedConnection);
        if (dispatcher != nullptr) {
            dispatcher->wakeUp();
        }
    });
    while (!done.load()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::WaitForMoreEvents);
    }
    worker.join();
}

void ProcessPendingToolkitEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace platform
