/*
 * Passes the Windows tests' text conversions to the platform's wtf8 functions and sets file
 * attributes through a tree's relative paths.
 */
#include "win32/support/win_tree.h"

#include "platform/files/wtf8.h"

namespace win_test {

std::wstring ToWide(const std::string& text) {
    return platform::wtf8::ToWide(text);
}

std::string ToUtf8(const std::wstring& text) {
    return platform::wtf8::FromWide(text);
}

void WinTree::SetAttributes(const std::string& relative, DWORD attributes) {
    SetFileAttributesW(ToWide(Path(relative)).c_str(), attributes);
}

}  // namespace win_test
