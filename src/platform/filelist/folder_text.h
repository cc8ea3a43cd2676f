// How a list's folder text names a folder and a file-name pattern, and where ".." leads.
#pragma once

#include <QString>
#include <string>

namespace platform::filelist {

// Folders are bytes, as the file system names them; the pattern is matched against the names
// as they are shown.
struct FolderText {
    std::string folder;   // ends with "/"; "" is the drive list
    std::string pattern;  // Windows-style wildcard; "*" matches every file
};

// A text ending with "/" is that folder; any other text is split at its last "/" into the
// folder and a pattern; "" is the drive list.
FolderText SplitFolderText(const std::string& text);

// "/" leads to the drive list (""), any other folder to its parent.
std::string ParentFolder(const std::string& folder);

// Case-insensitive '*' and '?' matching as the Windows shell does it, where "*.*" also takes
// names without a dot.
class NamePattern {
public:
    explicit NamePattern(const QString& pattern);
    bool MatchesAll() const { return matchesAll_; }
    bool Matches(const QString& name) const;

private:
    QString folded_;
    bool matchesAll_ = true;
};

}  // namespace platform::filelist
