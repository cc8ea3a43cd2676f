// A small real folder tree in a fresh temporary directory, removed afterwards.
#pragma once

#include <string>

namespace testing_support {

class TempTree {
public:
    TempTree();
    // In `parentFolder` rather than the system's temporary folder (another volume).
    explicit TempTree(const std::string& parentFolder);
    ~TempTree();
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    // False when the folder could not be made.
    bool Valid() const { return !root_.empty(); }
    // The root, ending with the separator.
    std::string Root() const;
    // Path of `relative` (written with "/") under the root, in the system's own form: on
    // Windows each "/" becomes "\\". A trailing separator is kept.
    std::string Path(const std::string& relative) const;
    // Creates the file (and its folders) with `content`; returns its path.
    std::string CreateFile(const std::string& relative, const std::string& content = "x");
    // Creates the folder and its parents; returns its path with the trailing separator.
    std::string CreateDir(const std::string& relative);
    // The file's content, "" when it cannot be read.
    std::string Read(const std::string& relative) const;
    // True for anything of that name, a dangling link included.
    bool Exists(const std::string& relative) const;

private:
    std::string root_;
};

#ifdef _WIN32
// Removes a tree whatever its attributes, without going into the folders its links lead to.
void RemoveTree(const std::wstring& path);
#endif

}  // namespace testing_support
