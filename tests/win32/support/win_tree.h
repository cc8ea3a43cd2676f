// The temporary folder tree of the tests (support/temp_tree.h) by the names the Windows tests
// give it, with the attributes only Windows keeps, and the snapshot of a folder
// (support/tree_snapshot.h). Relative paths use "/" and UTF-8; returned paths use "\". Built
// with support/windows_names.h seen first, as every Windows test is.
#pragma once

#include <windows.h>

#include <string>

#include "support/temp_tree.h"
#include "support/tree_snapshot.h"

namespace win_test {

class WinTree : public testing_support::TempTree {
public:
    using TempTree::TempTree;

    std::string MakeFile(const std::string& relative, const std::string& content = "x") {
        return CreateFile(relative, content);
    }
    std::string MakeDir(const std::string& relative) { return CreateDir(relative); }
    void SetAttributes(const std::string& relative, DWORD attributes);
};

using testing_support::CopyBranch;
using testing_support::RemoveBranch;
using testing_support::RemoveTree;
using testing_support::Snapshot;
using testing_support::Take;

std::wstring ToWide(const std::string& text);
std::string ToUtf8(const std::wstring& text);

}  // namespace win_test
