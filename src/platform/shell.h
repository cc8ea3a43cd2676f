// The desktop shell: opening items and addresses, properties, help and folder icons.
#pragma once

#include <functional>
#include <string>

#include "platform/types.h"

namespace platform {

// Opens a file with its default application; false when the item no longer exists or no
// handler could be started.
bool ShellOpenFile(const std::string& path);
// Opens a folder in the desktop's file manager.
bool ShellExploreFolder(const std::string& path);
// The same telling why they failed: 0 on success, otherwise an errno value on Linux, a Windows
// error code on Windows, as the file services answer (platform/files.h).
int ShellOpenFileError(const std::string& path);
int ShellExploreFolderError(const std::string& path);
// Shows the item's properties; reports nothing.
void ShellShowProperties(const std::string& path);
// Starts `target` as a program, or hands it (a web or mailto: address) to the default
// handler; true when something was started.
bool OpenAddress(const std::string& target);
// Makes OpenAddress call `opener` instead of the shell (tests); an empty function restores the
// shell.
void SetAddressOpenerForTests(std::function<bool(const std::string&)> opener);
// Shows the compiled HTML help file on its default topic in a window of its own; false when
// the file is missing or cannot be read as a help file.
bool ShowHelpViewer(const std::string& path);
// The same telling why it failed, as ShellOpenFileError does.
int ShowHelpViewerError(const std::string& path);
// The picture the desktop shows for the folder at small size; 0 when there is none.
ImageHandle FolderSmallIcon(const std::string& path);

}  // namespace platform
