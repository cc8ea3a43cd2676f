// How a list's folder text names a folder and a file-name pattern, and where ".." leads.
#pragma once

#include <QString>

namespace platform::filelist {

struct FolderText {
    QString folder;   // ends with "/"; "" is the drive list
    QString pattern;  // Windows-style wildcard; "*" matches every file
};

// A text ending with "/" is that folder; any other text is split at its last "/" into the
// folder and a pattern; "" is the drive list.
FolderText SplitFolderText(const QString& text);

// "/" leads to the drive list (""), any other folder to its parent.
QString ParentFolder(const QString& folder);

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
