// The main window: two explorer panels, the splitter, the toolbar, the menus and the status bar.
#pragma once

#include <string>

namespace vireo {

inline constexpr int kMainClientWidth = 1014;
inline constexpr int kMainClientHeight = 620;

// Builds the window with its menus, toolbar, panels and status bar and binds its size event;
// false when the window could not be opened. Start-up then runs the main event loop.
bool CreateMainWindow(const std::string& backupFolder, const std::string& profileName);

// "Korvel Vireo - Profil chargé : " + name.
std::string MainWindowTitle(const std::string& profileName);

}  // namespace vireo
