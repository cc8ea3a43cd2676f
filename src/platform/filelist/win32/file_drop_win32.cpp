/*
 * Converts between path lists and the memory block of a CF_HDROP transfer, one function for each
 * direction.
 */
#include "platform/filelist/win32/file_drop_win32.h"

#include <shlobj.h>

#include <cstring>

#include "platform/files/wtf8.h"

namespace platform::filelist::win32 {

HGLOBAL MakeFileDrop(const std::vector<std::string>& paths) {
    // Each path ends with a zero, the list with a second one.
    std::wstring list;
    for (const std::string& path : paths) {
        // An empty path would write a lone zero, which readers take for the end of the list.
        if (path.empty() || path.find('\0') != std::string::npos) {
            continue;
        }
        list += wtf8::ToWide(path);
        list += L'\0';
    }
    list += L'\0';
    // The single path "C:\a" gives 6 characters, its 4 and two zeros, so 12 bytes after the
    // header.
    const std::size_t textBytes = list.size() * sizeof(wchar_t);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + textBytes);
    if (block == nullptr) {
        return nullptr;
    }
    auto* header = static_cast<DROPFILES*>(GlobalLock(block));
    // The offset from the start of the block to the first path.
    header->pFiles = sizeof(DROPFILES);
    header->fWide = TRUE;
    std::memcpy(reinterpret_cast<char*>(header) + sizeof(DROPFILES), list.data(), textBytes);
    GlobalUnlock(block);
    return block;
}

std::vector<std::string> ReadFileDrop(HDROP drop) {
    std::vector<std::string> paths;
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        const UINT length = DragQueryFileW(drop, i, nullptr, 0);
        // The reported length leaves out the closing zero, so there is room for one more; the
        // resize drops it again.
        std::wstring path(length + 1, L'\0');
        const UINT copied = DragQueryFileW(drop, i, path.data(), length + 1);
        path.resize(copied);
        if (!path.empty()) {
            paths.push_back(wtf8::FromWide(path));
        }
    }
    return paths;
}

}  // namespace platform::filelist::win32
