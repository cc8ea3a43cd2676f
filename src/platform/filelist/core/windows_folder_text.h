// The folder texts of Windows lists: the shared rules with the backslash, "*.*" for every
// file, and folders written as the system writes them.
#pragma once

#include <string>

#include "platform/filelist/core/folder_text.h"

namespace platform::filelist {

inline constexpr FolderSyntax kWindowsFolders{'\\', "*.*"};

// The rules of SplitFolderText, after '/' became '\' and a drive letter upper case: the folder
// always ends with a backslash ("c:" is "C:\").
FolderText SplitWindowsFolderText(const std::string& text);

// "C:\Data\" leads to "C:\", a drive's root ("C:\") or a share's ("\\server\share\") to the
// drive list, "".
std::string WindowsParentFolder(const std::string& folder);

extern const FolderRules kWindowsFolderRules;

}  // namespace platform::filelist
