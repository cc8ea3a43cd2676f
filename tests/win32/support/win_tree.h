// A small real folder tree in a fresh folder under the Windows temporary folder, removed
// afterwards, and a snapshot of everything in it for the fault tables. Relative paths use "/"
// and UTF-8; returned paths use "\".
#pragma once

#include <windows.h>

#include <map>
#include <string>

namespace win_test {

class WinTree {
public:
    WinTree();
    // Under `parent` (a folder that exists, ending with "\") instead of the temporary folder.
    explicit WinTree(const std::string& parent);
    ~WinTree();
    WinTree(const WinTree&) = delete;
    WinTree& operator=(const WinTree&) = delete;

    // The root, ending with "\".
    const std::string& Root() const { return root_; }
    // Path of `relative` under the root; a trailing "/" becomes a trailing "\".
    std::string Path(const std::string& relative) const;
    // Creates the file (and its folders) with `content`; returns its path.
    std::string MakeFile(const std::string& relative, const std::string& content = "x");
    // Creates the folder and its parents; returns its path with the trailing "\".
    std::string MakeDir(const std::string& relative);
    std::string Read(const std::string& relative) const;
    bool Exists(const std::string& relative) const;
    void SetAttributes(const std::string& relative, DWORD attributes);

private:
    std::string root_;
};

// Every entry below `root`: "dir [RH]" or "file [RH] <hex content>", hidden ones included.
using Snapshot = std::map<std::string, std::string>;
Snapshot Take(const std::string& root);

// Entries of `snapshot` under `from` copied under `to`, as a complete copy would leave them.
void CopyBranch(Snapshot& snapshot, const std::string& from, const std::string& to);
void RemoveBranch(Snapshot& snapshot, const std::string& from);

std::wstring ToWide(const std::string& text);
std::string ToUtf8(const std::wstring& text);

// Removes a tree whatever its attributes; used to clean up.
void RemoveTree(const std::wstring& path);

}  // namespace win_test
