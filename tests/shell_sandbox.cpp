/*
 * Builds a throwaway desktop in a temporary folder and runs the test program a second time inside
 * it, under dbus-run-session. The outer process writes the files, sets the environment and waits
 * for its child; the inner one knows itself by the root variable it inherits and finds the folder
 * through it. The default applications are desktop entries that share one shell script, which
 * appends to a log, and the launch functions parse that log. The files and the environment must be
 * complete before the fork, because the child takes both as they are.
 */
#include "shell_sandbox.h"

#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <vector>

namespace shell_sandbox {
namespace {

// Serves two ends: a non-empty value marks a process as inside the sandbox, and the value is the
// sandbox's root folder.
constexpr const char* kRootVariable = "KV_SHELL_SANDBOX";
constexpr int kLaunchWaitMs = 10000;

QString RootPath() {
    return QString::fromLocal8Bit(qgetenv(kRootVariable));
}
QString LaunchLog() {
    return RootPath() + "/launches.log";
}

bool WriteFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(content) == content.size();
}

// The script takes the handler's name off its arguments and logs one line for each that remains:
// "record.sh text /tmp/a.txt" appends "text /tmp/a.txt". A start without arguments leaves no line.
void WriteRecorder(const QString& root) {
    const QString script = root + "/record.sh";
    WriteFile(script,
              "#!/bin/sh\n"
              "handler=\"$1\"\n"
              "shift\n"
              "for argument in \"$@\"; do\n"
              "    printf '%s %s\\n' \"$handler\" \"$argument\" >> '" +
                  (root + "/launches.log").toLocal8Bit() +
                  "'\n"
                  "done\n");
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The handler's name goes into both the file name and the Exec line, so the log tells which entry
// was started. The names in mimeapps.list must follow the same "kv-<handler>.desktop" pattern.
void WriteApplication(const QString& root, const QByteArray& handler, const QByteArray& mimeType,
                      const QByteArray& argumentCode) {
    WriteFile(root + "/data/applications/kv-" + handler + ".desktop",
              "[Desktop Entry]\nType=Application\nName=Recorder " + handler +
                  "\nExec=" + (root + "/record.sh ").toLocal8Bit() + handler + " " + argumentCode +
                  "\nMimeType=" + mimeType + ";\nNoDisplay=true\n");
}

void WriteDefaultApplications(const QString& root) {
    WriteApplication(root, "text", "text/plain", "%f");
    WriteApplication(root, "folder", "inode/directory", "%f");
    WriteApplication(root, "browser", "x-scheme-handler/https", "%u");
    WriteApplication(root, "mail", "x-scheme-handler/mailto", "%u");
    WriteFile(root + "/config/mimeapps.list",
              "[Default Applications]\n"
              "text/plain=kv-text.desktop\n"
              "inode/directory=kv-folder.desktop\n"
              "x-scheme-handler/https=kv-browser.desktop\n"
              "x-scheme-handler/mailto=kv-mail.desktop\n");
}

void WriteUserFolders(const QString& root) {
    QDir().mkpath(root + "/home/Mes documents");
    WriteFile(root + "/config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Mes documents\"\n");
}

void WriteIcon(const QString& path, unsigned colour) {
    // The size must agree with Size=16 in index.theme, and fill takes the colour as a raw ARGB
    // pixel, so 0xff0000ff is opaque blue.
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(colour);
    QDir().mkpath(QFileInfo(path).absolutePath());
    image.save(path, "PNG");
}

void WriteIconTheme(const QString& root) {
    const QString theme = root + "/data/icons/kvtest";
    WriteFile(theme + "/index.theme",
              "[Icon Theme]\nName=kvtest\nDirectories=16x16/places\n\n"
              "[16x16/places]\nSize=16\nType=Fixed\nContext=Places\n");
    WriteIcon(theme + "/16x16/places/folder.png", kThemeFolderColour);
    WriteIcon(theme + "/16x16/places/folder-documents.png", kThemeDocumentsColour);
}

// A bus with no service files: no real file manager can be started by activation.
void WriteBusConfig(const QString& root) {
    // The bus puts its socket in the sandbox folder. The policy lets any client own any name,
    // which the fake file managers need to take theirs.
    WriteFile(root + "/bus.conf",
              "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\""
              " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
              "<busconfig>\n  <type>session</type>\n  <listen>unix:dir=" +
                  root.toLocal8Bit() +
                  "</listen>\n  <auth>EXTERNAL</auth>\n"
                  "  <policy context=\"default\">\n"
                  "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                  "    <allow eavesdrop=\"true\"/>\n    <allow own=\"*\"/>\n"
                  "  </policy>\n</busconfig>\n");
}

void PointEnvironmentAt(const QString& root) {
    QDir().mkpath(root + "/runtime");
    // The XDG rules want the runtime folder open to its owner alone.
    QFile::setPermissions(root + "/runtime",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Only the MIME database of the system: its applications and settings stay out.
    QDir().mkpath(root + "/system-data");
    QFile::link("/usr/share/mime", root + "/system-data/mime");
    QDir().mkpath(root + "/system-config");
    QDir().mkpath(root + "/cache");
    qputenv(kRootVariable, root.toLocal8Bit());
    qputenv("HOME", (root + "/home").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (root + "/data").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (root + "/config").toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (root + "/cache").toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", (root + "/runtime").toLocal8Bit());
    qputenv("XDG_DATA_DIRS", (root + "/system-data").toLocal8Bit());
    qputenv("XDG_CONFIG_DIRS", (root + "/system-config").toLocal8Bit());
    qunsetenv("XDG_CURRENT_DESKTOP");
    // Cuts the link to the real session bus; dbus-run-session sets the variable anew for the
    // program it starts.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
}

int RunUnderPrivateBus(const QString& root, int argc, char** argv) {
    QByteArray config = "--config-file=" + (root + "/bus.conf").toLocal8Bit();
    // Resolved before the fork, since after execvp the link would name dbus-run-session. It also
    // works whatever argv[0] or the current folder is.
    QByteArray self = QFileInfo("/proc/self/exe").symLinkTarget().toLocal8Bit();
    // These pointers lead into config and self, which must outlive the vector's use. The "--"
    // keeps test options such as --gtest_filter from being read by dbus-run-session.
    std::vector<char*> arguments{const_cast<char*>("dbus-run-session"), config.data(),
                                 const_cast<char*>("--"), self.data()};
    for (int i = 1; i < argc; ++i) {
        arguments.push_back(argv[i]);
    }
    arguments.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        execvp("dbus-run-session", arguments.data());
        // Leaves at once, so that the child never gets back to the caller, whose QTemporaryDir
        // would delete the folder.
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) {
        return 1;
    }
    // A child killed by a signal has no exit code and counts as 1, so a crash still fails the run.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int RunInsideSandbox(int argc, char** argv) {
    if (!qEnvironmentVariableIsEmpty(kRootVariable)) {
        return -1;
    }
    // Removed with everything in it when this function returns, which is after the child has
    // ended.
    QTemporaryDir sandbox(QDir::tempPath() + "/kv-shell-XXXXXX");
    if (!sandbox.isValid()) {
        return 1;
    }
    const QString root = sandbox.path();
    WriteRecorder(root);
    WriteDefaultApplications(root);
    WriteUserFolders(root);
    WriteIconTheme(root);
    WriteBusConfig(root);
    PointEnvironmentAt(root);
    return RunUnderPrivateBus(root, argc, argv);
}

QString Root() {
    return RootPath();
}
QString DocumentsFolder() {
    return RootPath() + "/home/Mes documents";
}
QString IconThemeRoot() {
    return RootPath() + "/data/icons";
}

std::vector<RawLaunch> RawLaunches() {
    std::vector<RawLaunch> launches;
    QFile log(LaunchLog());
    if (!log.open(QIODevice::ReadOnly)) {
        return launches;
    }
    for (const QByteArray& line : log.readAll().split('\n')) {
        // Cuts at the first space only, so an argument may hold spaces itself. The empty piece
        // after the last newline has no space and is skipped.
        const int space = line.indexOf(' ');
        if (space > 0) {
            launches.push_back({line.left(space), line.mid(space + 1)});
        }
    }
    return launches;
}

void ForgetLaunches() {
    QFile::remove(LaunchLog());
}

bool WaitForLaunch(const Launch& launch) {
    return WaitForRawLaunch({launch.handler.toUtf8(), launch.argument.toUtf8()});
}

bool WaitForRawLaunch(const RawLaunch& launch) {
    // Reads the whole log again at each try and accepts a match anywhere in it, so a line left by
    // an earlier test would count too unless ForgetLaunches ran.
    return QTest::qWaitFor(
        [&] {
            const std::vector<RawLaunch> launches = RawLaunches();
            return std::find(launches.begin(), launches.end(), launch) != launches.end();
        },
        kLaunchWaitMs);
}

}  // namespace shell_sandbox
