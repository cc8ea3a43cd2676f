// A private desktop for the shell tests: its own home, XDG folders, default applications that
// only record how they were started, and its own session bus. Nothing reaches the real desktop.
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace shell_sandbox {

// Called first thing in main. Outside the sandbox it builds one, runs this executable again
// inside it under a private session bus and returns the exit code for main to return. Inside
// it returns -1 and the tests go on in this process.
int RunInsideSandbox(int argc, char** argv);

// The sandbox's folders, each without a trailing separator.
QString Root();
QString DocumentsFolder();
// Icons of the sandbox's theme "kvtest": folder.png is blue, folder-documents.png green.
QString IconThemeRoot();
inline constexpr unsigned kThemeFolderColour = 0xff0000ffu;
inline constexpr unsigned kThemeDocumentsColour = 0xff00ff00u;

// One start of a recording default application: which one ("text", "folder", "browser",
// "mail") and one argument it was given.
struct Launch {
    QString handler;
    QString argument;
    friend bool operator==(const Launch&, const Launch&) = default;
};
void ForgetLaunches();
// Waits, for a bounded time, until the launch has been recorded.
bool WaitForLaunch(const Launch& launch);
// The same, with the argument's bytes exactly as the application received them.
struct RawLaunch {
    QByteArray handler;
    QByteArray argument;
    friend bool operator==(const RawLaunch&, const RawLaunch&) = default;
};
bool WaitForRawLaunch(const RawLaunch& launch);

}  // namespace shell_sandbox
