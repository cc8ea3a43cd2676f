// The help viewer on desktops without the Windows help viewer.
#include <QApplication>
#include <QFileInfo>

#include "platform/help/help_browser.h"
#include "platform/help/help_window.h"
#include "platform/qt/text.h"
#include "platform/shell.h"

namespace platform {

namespace {

// Like the Windows viewer, asking again for a file that is already shown brings its window
// forward on the default topic instead of opening a second one.
help::HelpWindow* OpenViewerOf(const QString& path) {
    const QString wanted = QFileInfo(path).canonicalFilePath();
    if (wanted.isEmpty()) {
        return nullptr;
    }
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* viewer = qobject_cast<help::HelpWindow*>(widget);
        // A closed viewer lingers hidden until its deferred deletion.
        if (viewer != nullptr && viewer->isVisible() &&
            QFileInfo(viewer->HelpFilePath()).canonicalFilePath() == wanted) {
            return viewer;
        }
    }
    return nullptr;
}

}  // namespace

bool ShowHelpViewer(const std::string& file) {
    // The help file is found by its text: chmlib and Qt know no other names.
    const QString path = detail::ToQt(file);
    if (help::HelpWindow* viewer = OpenViewerOf(path)) {
        viewer->Browser()->ShowDefaultTopic();
        // Out of the task bar if minimised, but left maximised if the user made it so.
        viewer->setWindowState(viewer->windowState() & ~Qt::WindowMinimized);
        viewer->raise();
        viewer->activateWindow();
        return true;
    }
    std::unique_ptr<help::ChmArchive> archive = help::ChmArchive::Open(path);
    if (!archive) {
        return false;
    }
    auto* viewer = new help::HelpWindow(std::move(archive));
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    return true;
}

}  // namespace platform
