// The main window: two explorer panels, the splitter, the toolbar, the menus and the status bar.
#pragma once

#include <string>

namespace vireo {

inline constexpr int kMainClientWidth = 1014;
inline constexpr int kMainClientHeight = 620;

// Builds the window and runs the main event loop until a close request; returns at once when
// the window cannot be opened.
void CreateMainWindow(const std::string& backupFolder, const std::string& profileName);

// Builds the window and its controls without entering the loop (used by CreateMainWindow and by
// tests). Returns false when the window could not be opened.
bool BuildMainWindow(const std::string& backupFolder, const std::string& profileName);

// "Korvel Vireo - Profil chargé : " + name.
std::string MainWindowTitle(const std::string& profileName);

}  // namespace vireo
