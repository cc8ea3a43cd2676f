/*
 * Adapts the shared folder text functions to Windows paths: text is normalised before it is split,
 * and the root's length is worked out before going up to a parent. Both functions are offered
 * together through kWindowsFolderRules.
 */
#include "platform/filelist/core/windows_folder_text.h"

#include <algorithm>

namespace platform::filelist {
namespace {

bool IsDriveLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// "c:/data" becomes "C:\data".
std::string AsWindowsWrites(std::string text) {
    std::replace(text.begin(), text.end(), '/', '\\');
    if (text.size() >= 2 && text[1] == ':' && text[0] >= 'a' && text[0] <= 'z') {
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    }
    return text;
}

// How much of `folder` is its root: "C:\" or "\\server\share\"; 0 for anything else.
std::size_t RootLength(const std::string& folder) {
    if (folder.size() >= 3 && IsDriveLetter(folder[0]) && folder[1] == ':' && folder[2] == '\\') {
        return 3;
    }
    if (folder.starts_with("\\\\")) {
        const auto server = folder.find('\\', 2);
        // A missing server end is passed on as it is, since npos + 1 would wrap to 0 and search
        // from the start.
        const auto share = server == std::string::npos ? server : folder.find('\\', server + 1);
        // "\\srv\data\x\" gives 11, the length of "\\srv\data\"; without a backslash after the
        // share, the whole text is the root.
        return share == std::string::npos ? folder.size() : share + 1;
    }
    return 0;
}

}  // namespace

FolderText SplitWindowsFolderText(const std::string& text) {
    return SplitFolderText(AsWindowsWrites(text), kWindowsFolders);
}

std::string WindowsParentFolder(const std::string& folder) {
    return ParentFolder(folder, kWindowsFolders.separator,
                        std::max<std::size_t>(1, RootLength(folder)));
}

const FolderRules kWindowsFolderRules{kWindowsFolders, &SplitWindowsFolderText,
                                      &WindowsParentFolder};

}  // namespace platform::filelist
