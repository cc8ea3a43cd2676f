// The messages a Windows file list posts to its own window, so that what happened elsewhere
// (the folder watcher's thread, a re-list's worker, a click the control is still handling) is
// taken up on the user-interface thread in its turn.
#pragma once

#include <windows.h>

namespace platform::filelist::win32 {

inline constexpr UINT kWatchedFolderChanged = WM_APP + 0x40;
inline constexpr UINT kRelistDone = WM_APP + 0x41;  // wParam: the re-list's generation
inline constexpr UINT kOpenRow = WM_APP + 0x42;
// The program's selection and focus changes, handed to the control once its call is over.
inline constexpr UINT kApplyProgramChanges = WM_APP + 0x43;

// The timer that asks the core again whether a re-list may start; a number the control's own
// timers do not use.
inline constexpr UINT_PTR kRelistTimer = 0x4B56'0001;

}  // namespace platform::filelist::win32
