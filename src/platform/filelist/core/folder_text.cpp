/*
 * Turns folder texts into a folder and a pattern and back, and finds the folder a row or ".."
 * leads to. It works on the text alone and never asks the disk. Folders keep their trailing
 * separator throughout, which lets names and patterns simply be appended.
 */
#include "platform/filelist/core/folder_text.h"

#include <algorithm>

namespace platform::filelist {

FolderText SplitFolderText(const std::string& text, const FolderSyntax& syntax) {
    const std::string everyFile(syntax.everyFile);
    if (text.empty()) {
        return {};
    }
    if (text.back() == syntax.separator) {
        return {text, everyFile};
    }
    const auto cut = text.rfind(syntax.separator);
    if (cut == std::string::npos) {
        // A bare name has no folder to split off: take it as a folder of its own.
        return {text + syntax.separator, everyFile};
    }
    return {text.substr(0, cut + 1), text.substr(cut + 1)};
}

std::string ParentFolder(const std::string& folder, char separator, std::size_t rootLength) {
    if (folder.size() <= rootLength) {
        return {};
    }
    // The search starts before the trailing separator: in "/home/user/" it begins at 9 and finds
    // 5, giving "/home/".
    const auto cut = folder.rfind(separator, folder.size() - 2);
    if (cut == std::string::npos) {
        return {};
    }
    // Never cuts into the root: "/home/" gives "/".
    return folder.substr(0, std::max(cut + 1, rootLength));
}

std::string FolderOpenedBy(const Row& row, const std::string& folder, const std::string& parent,
                           char separator) {
    switch (row.kind) {
        case RowKind::Parent:
            return parent;
        case RowKind::Drive:
            return row.name;
        default:
            return folder + row.name + separator;
    }
}

std::string FolderTextWithPattern(const std::string& folder, const std::string& pattern,
                                  const FolderSyntax& syntax) {
    // The pattern for every file can be left off, as splitting the text puts it back.
    if (folder.empty() || pattern == syntax.everyFile) {
        return folder;
    }
    return folder + pattern;
}

namespace {

FolderText SplitPosixFolderText(const std::string& text) {
    return SplitFolderText(text, kPosixFolders);
}

std::string PosixParentFolder(const std::string& folder) {
    return ParentFolder(folder, kPosixFolders.separator);
}

}  // namespace

const FolderRules kPosixFolderRules{kPosixFolders, &SplitPosixFolderText, &PosixParentFolder};

}  // namespace platform::filelist
