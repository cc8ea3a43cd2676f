// The help viewer on desktops without the Windows help viewer: a program of its own beside the
// explorer's executable, started for each help file and asked to come forward when that file
// is asked for again.
#include <errno.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QWidget>
#include <algorithm>
#include <climits>
#include <memory>
#include <optional>

#include "platform/help/viewer/viewer_arguments.h"
#include "platform/help/viewer/viewer_protocol.h"
#include "platform/help/viewer_launch_for_tests.h"
#include "platform/help/viewer_process.h"
#include "platform/qt/registry.h"
#include "platform/shell.h"
#include "platform/toolkit.h"

namespace platform {

namespace {

using help::ViewerProcess;

// Long enough for a cold start of the toolkit and a large table of contents; the explorer's
// windows keep repainting meanwhile, and a viewer that has not answered by then is ended, so
// that it does not appear after the explorer has said the help could not be opened.
constexpr std::chrono::milliseconds kAnswerBound{5000};
// The program's main window, whose frame the viewer opens over.
constexpr int kMainWindow = 0;

struct RunningViewer {
    std::unique_ptr<ViewerProcess> process;
    std::string file;  // the help file's canonical path
    bool ending = false;
    // Collects the process as soon as it ends, while the event loop runs.
    std::unique_ptr<QSocketNotifier> endWatch;
};

struct Launcher {
    std::string program;  // empty: the viewer beside the executable
    std::chrono::milliseconds bound = kAnswerBound;
    std::vector<RunningViewer> viewers;
};

Launcher& TheLauncher() {
    static Launcher launcher;
    return launcher;
}

// The folder of the running executable, as the system's bytes (a folder name that is not
// UTF-8 survives, which a decoded text would not).
std::string ExecutableFolder() {
    std::string path(PATH_MAX, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) {
        return QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
    }
    path.resize(static_cast<std::size_t>(length));
    return path.substr(0, path.rfind('/'));
}

std::string ViewerProgram() {
    if (!TheLauncher().program.empty()) {
        return TheLauncher().program;
    }
    return ExecutableFolder() + '/' + help::kViewerProgram;
}

// The path that names the file whichever way it was reached, in `file`; otherwise why it is no
// readable regular file.
int CanonicalHelpFile(const std::string& path, std::string& file) {
    struct stat info {};
    if (path.empty()) {
        return ENOENT;
    }
    if (stat(path.c_str(), &info) != 0) {
        return errno;
    }
    if (!S_ISREG(info.st_mode)) {
        return S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    }
    std::unique_ptr<char, decltype(&free)> resolved(realpath(path.c_str(), nullptr), &free);
    if (!resolved) {
        return errno;
    }
    file = resolved.get();
    return 0;
}

std::optional<QRect> MainWindowFrame() {
    const QWidget* window = detail::WindowWidget(kMainWindow);
    if (window == nullptr || !window->isVisible()) {
        return std::nullopt;
    }
    return window->frameGeometry();
}

// Waits for the answer on a worker, so the explorer's windows repaint but take no input.
int WaitUntilShown(ViewerProcess& process) {
    int error = 0;
    const std::chrono::milliseconds bound = TheLauncher().bound;
    RunWithUiAlive([&] { error = process.WaitUntilShown(bound); });
    return error;
}

void ForgetEndedViewers() {
    std::vector<RunningViewer>& viewers = TheLauncher().viewers;
    viewers.erase(std::remove_if(viewers.begin(), viewers.end(),
                                 [](RunningViewer& viewer) { return viewer.process->HasEnded(); }),
                  viewers.end());
}

void EndViewer(RunningViewer& viewer) {
    viewer.process->Kill();
    viewer.ending = true;
}

// Like the Windows viewer, asking again for a file that is shown already brings its window
// forward on the default topic instead of opening a second one.
bool BringShownViewerForward(const std::string& file) {
    for (RunningViewer& viewer : TheLauncher().viewers) {
        if (viewer.ending || viewer.file != file) {
            continue;
        }
        if (viewer.process->Send(help::kShowRequest) && WaitUntilShown(*viewer.process) == 0) {
            return true;
        }
        EndViewer(viewer);
    }
    return false;
}

// A viewer that ends (closed by the user, crashed) is collected at once, so that no ended
// process lingers until the next request for help.
void CollectWhenEnded(RunningViewer& viewer) {
    const int notice = viewer.process->EndNotice();
    if (notice < 0) {
        return;
    }
    viewer.endWatch = std::make_unique<QSocketNotifier>(notice, QSocketNotifier::Read);
    ViewerProcess* process = viewer.process.get();
    QSocketNotifier* watch = viewer.endWatch.get();
    QObject::connect(watch, &QSocketNotifier::activated, watch, [process, watch] {
        if (process->HasEnded()) {
            watch->setEnabled(false);
        }
    });
}

int StartViewer(const std::string& file) {
    help::ViewerArguments arguments;
    arguments.helpFile = file;
    arguments.channel = help::kChannelDescriptor;
    arguments.over = MainWindowFrame();
    int error = 0;
    std::unique_ptr<ViewerProcess> process =
        ViewerProcess::Start(ViewerProgram(), help::ViewerCommandLine(arguments), error);
    if (!process) {
        return error;
    }
    RunningViewer viewer{std::move(process), file, false, nullptr};
    CollectWhenEnded(viewer);
    error = WaitUntilShown(*viewer.process);
    if (error != 0) {
        EndViewer(viewer);
    }
    TheLauncher().viewers.push_back(std::move(viewer));
    return error;
}

}  // namespace

int ShowHelpViewerError(const std::string& path) {
    ForgetEndedViewers();
    std::string file;
    if (const int error = CanonicalHelpFile(path, file)) {
        return error;
    }
    return BringShownViewerForward(file) ? 0 : StartViewer(file);
}

bool ShowHelpViewer(const std::string& path) {
    return ShowHelpViewerError(path) == 0;
}

namespace help {

void SetViewerProgramForTests(const std::string& program, std::chrono::milliseconds bound) {
    TheLauncher().program = program;
    TheLauncher().bound = program.empty() ? kAnswerBound : bound;
}

std::vector<pid_t> RunningViewersForTests() {
    ForgetEndedViewers();
    std::vector<pid_t> running;
    for (const RunningViewer& viewer : TheLauncher().viewers) {
        if (!viewer.ending) {
            running.push_back(viewer.process->Id());
        }
    }
    return running;
}

void EndViewersForTests() {
    for (RunningViewer& viewer : TheLauncher().viewers) {
        viewer.process->Kill();
        while (!viewer.process->HasEnded()) {
            waitpid(viewer.process->Id(), nullptr, 0);
        }
    }
    TheLauncher().viewers.clear();
}

}  // namespace help

}  // namespace platform
