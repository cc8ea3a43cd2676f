// How a list's folder text names a folder and a file-name pattern, and where ".." leads: the
// same rules on both systems, each with its own separator and its own pattern for every file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/filelist/core/row.h"

namespace platform::filelist {

struct FolderSyntax {
    char separator;
    std::string_view everyFile;  // the pattern of a text that names no pattern
};
inline constexpr FolderSyntax kPosixFolders{'/', "*"};

// Folders and patterns are bytes, as the file system names them.
struct FolderText {
    std::string folder;   // ends with the separator; "" is the drive list
    std::string pattern;  // Windows-style wildcard (platform::NamePattern)
};

// A text ending with the separator is that folder; any other text is split at its last
// separator into the folder and a pattern; "" is the drive list.
FolderText SplitFolderText(const std::string& text, const FolderSyntax& syntax = kPosixFolders);

// The folder above `folder`; above a root (its first `rootLength` bytes, "/" on Linux) lies the
// drive list, "".
std::string ParentFolder(const std::string& folder, char separator = '/',
                         std::size_t rootLength = 1);

// The folder a folder row of `folder` opens: ".." leads to `parent`, a drive to its root, a
// subfolder below `folder`.
std::string FolderOpenedBy(const Row& row, const std::string& folder, const std::string& parent,
                           char separator);

// The text that shows `folder` through the same pattern, as the shell's lists keep a pattern
// from folder to folder; the drive list takes none.
std::string FolderTextWithPattern(const std::string& folder, const std::string& pattern,
                                  const FolderSyntax& syntax = kPosixFolders);

// One system's folder texts, as a list follows them: its syntax, how a text splits into folder
// and pattern, and where ".." leads from a folder.
struct FolderRules {
    FolderSyntax syntax;
    FolderText (*split)(const std::string& text);
    std::string (*parent)(const std::string& folder);
};
extern const FolderRules kPosixFolderRules;

}  // namespace platform::filelist
