// Handing one item to the desktop: open a file, explore a folder, show properties.
#include <errno.h>
#include <sys/stat.h>

#include <chrono>
#include <functional>

#include "platform/qt/text.h"
#include "platform/shell.h"
#include "platform/shell/linux/default_handler.h"
#include "platform/shell/linux/file_manager_bus.h"
#include "platform/shell/linux/properties_window.h"
#include "platform/toolkit.h"

namespace platform {
namespace {

// How long a file manager has to show that it is there and answering before the program's own
// window is shown instead. A running one answers within milliseconds; one that the bus must
// first start may take longer, and is then started but never asked.
constexpr int kFileManagerAnswerBoundMs = 1500;

// Under this, nobody sees the window wait for a call made on a worker.
constexpr std::chrono::milliseconds kGlance{10};

// Links followed, as the desktop's handlers follow them; a zero byte would name another item.
// 0 when the item is there, otherwise why not.
int Stat(const std::string& path, struct stat& st) {
    if (path.empty()) {
        return ENOENT;
    }
    if (path.find('\0') != std::string::npos) {
        return EINVAL;
    }
    return stat(path.c_str(), &st) == 0 ? 0 : errno;
}

// The item's status and the desktop's handlers look at the file itself: on a share or a stick
// that stopped answering they may never return, so they run on a worker while the window
// keeps answering and can still be closed.
int OnWorker(const std::function<int()>& call) {
    int error = 0;
    RunWithUiAlive([&] { error = call(); }, kGlance);
    return error;
}

bool Exists(const std::string& path) {
    struct stat st;
    return OnWorker([&] { return Stat(path, st); }) == 0;
}

}  // namespace

int ShellOpenFileError(const std::string& path) {
    return OnWorker([&] {
        // GIO would fail too, but only after guessing a type for a name that is gone.
        struct stat st;
        if (const int error = Stat(path, st)) {
            return error;
        }
        return shell::LaunchDefaultHandlerError(shell::FileUri(path));
    });
}

bool ShellOpenFile(const std::string& path) {
    return ShellOpenFileError(path) == 0;
}

int ShellExploreFolderError(const std::string& path) {
    struct stat st;
    if (const int error = OnWorker([&] { return Stat(path, st); })) {
        return error;
    }
    if (!S_ISDIR(st.st_mode)) {
        return ENOTDIR;
    }
    // The file manager's own interface opens a window even where another program is the
    // default handler for folders; the association is the way for desktops without it.
    if (shell::AskFileManager(QStringLiteral("ShowFolders"), path)) {
        return 0;
    }
    return OnWorker([&] { return shell::LaunchDefaultHandlerError(shell::FileUri(path)); });
}

bool ShellExploreFolder(const std::string& path) {
    return ShellExploreFolderError(path) == 0;
}

void ShellShowProperties(const std::string& path) {
    if (!Exists(path)) {
        return;
    }
    // Returns at once: the window keeps answering while the file manager is asked, and exactly
    // one properties window follows, the file manager's or our own.
    shell::AskFileManagerWithoutWaiting(QStringLiteral("ShowItemProperties"), path,
                                        kFileManagerAnswerBoundMs,
                                        [path](shell::FileManagerOutcome outcome) {
                                            if (outcome != shell::FileManagerOutcome::Took) {
                                                // The own window reads the item through Qt,
                                                // which knows names only as text: a name that
                                                // is not UTF-8 cannot be shown there.
                                                shell::ShowPropertiesWindow(detail::ToQt(path));
                                            }
                                        });
}

}  // namespace platform
