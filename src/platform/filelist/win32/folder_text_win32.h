// The folder texts of the Windows list: the shared rules with the backslash, "*.*" for every
// file, and folders written as the system writes them.
#pragma once

#include <string>

#include "platform/filelist/folder_text.h"

namespace platform::filelist::win32 {

inline constexpr FolderSyntax kWindowsFolders{'\\', "*.*"};

// The rules of SplitFolderText, after '/' became '\' and a drive letter upper case: the folder
// always ends with a backslash ("c:" is "C:\").
FolderText SplitWindowsFolderText(const std::string& text);

// "C:\Data\" leads to "C:\", a drive's root ("C:\") or a share's ("\\server\share\") to the
// drive list, "".
std::string WindowsParentFolder(const std::string& folder);

}  // namespace platform::filelist::win32
