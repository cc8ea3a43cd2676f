// How a list's folder text names a folder and a file-name pattern, and where ".." leads.
#pragma once

#include <QString>
#include <string>

namespace platform::filelist {

// Folders and patterns are bytes, as the file system names them.
struct FolderText {
    std::string folder;   // ends with "/"; "" is the drive list
    std::string pattern;  // Windows-style wildcard (platform::NamePattern); "*" matches every file
};

// A text ending with "/" is that folder; any other text is split at its last "/" into the
// folder and a pattern; "" is the drive list.
FolderText SplitFolderText(const std::string& text);

// "/" leads to the drive list (""), any other folder to its parent.
std::string ParentFolder(const std::string& folder);

}  // namespace platform::filelist
