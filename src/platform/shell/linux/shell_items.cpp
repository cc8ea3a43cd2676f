// Handing one item to the desktop: open a file, explore a folder, show properties.
#include <QFileInfo>

#include "platform/shell.h"
#include "platform/shell/linux/default_handler.h"
#include "platform/shell/linux/file_manager_bus.h"
#include "platform/shell/linux/properties_window.h"

namespace platform {

bool ShellOpenFile(const QString& path) {
    // GIO would fail too, but only after guessing a type for a name that is gone.
    if (!QFileInfo::exists(path)) {
        return false;
    }
    return shell::LaunchDefaultHandler(shell::FileUri(path));
}

bool ShellExploreFolder(const QString& path) {
    if (!QFileInfo(path).isDir()) {
        return false;
    }
    // The file manager's own interface opens a window even where another program is the
    // default handler for folders; the association is the way for desktops without it.
    if (shell::AskFileManager(QStringLiteral("ShowFolders"), path)) {
        return true;
    }
    return shell::LaunchDefaultHandler(shell::FileUri(path));
}

void ShellShowProperties(const QString& path) {
    if (!QFileInfo::exists(path)) {
        return;
    }
    if (shell::AskFileManager(QStringLiteral("ShowItemProperties"), path)) {
        return;
    }
    shell::ShowPropertiesWindow(path);
}

}  // namespace platform
