#include "fileops/progress_window.h"

#include "app/ids.h"
#include "platform/controls.h"
#include "platform/toolkit.h"
#include "platform/windows.h"

namespace vireo {
namespace {

constexpr char kTitle[] = "Please wait...";
constexpr char kPleaseWait[] = "\r\n\r\nPatientez s'il vous plaît...";
// What a screen reader calls the empty picture area and the busy bar.
constexpr char kPictureName[] = "Attente";
constexpr char kBusyName[] = "Opération en cours";
constexpr int kWidth = 360;
constexpr int kHeight = 150;

}  // namespace

int ShowProgressWindow(const std::string& text) {
    const int window =
        platform::OpenWindow(platform::kAnyWindow, kWidth, kHeight, kTitle,
                             platform::kWindowSystemMenu | platform::kWindowCentered);
    if (window < 0) {
        return -1;
    }
    // The operation cannot be stopped, and a request left in the queue would reach the main
    // loop afterwards, where any close request ends the program.
    platform::SetWindowIgnoresCloseRequests(window, true);
    platform::SetWindowTopmost(window, true);
    platform::CreateImageControl(ids::kProgressPicture, 0, 0, 145, 145, 0);
    platform::SetAccessibleText(ids::kProgressPicture, kPictureName);
    platform::CreateTextLabel(ids::kProgressMessage, 150, 20, 200, 90, text + kPleaseWait,
                              platform::kTextCentered);
    platform::CreateProgressBar(ids::kProgressBar, 175, 90, 150, 15, true);
    platform::SetAccessibleText(ids::kProgressBar, kBusyName);
    platform::AnnounceWindow(window, text + kPleaseWait);
    // Opening a window makes it the owner of new controls; the main window's later controls
    // must not land here.
    platform::UseWindowForControls(ids::kMainWindow);
    // The walk that follows starts at once; without this the window would first show when
    // the toolkit next runs.
    platform::ProcessPendingToolkitEvents();
    return window;
}

int CloseProgressWindow(int window) {
    // Progress windows take free numbers; the program's own windows are never one of them.
    const bool programWindow = window == ids::kMainWindow || window == ids::kAboutWindow;
    if (!programWindow && platform::IsWindowOpen(window)) {
        platform::CloseWindowById(window);
    }
    return 0;
}

}  // namespace vireo
