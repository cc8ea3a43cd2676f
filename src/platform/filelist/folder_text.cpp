#include "platform/filelist/folder_text.h"

namespace platform::filelist {
namespace {

constexpr char kSeparator = '/';

}  // namespace

FolderText SplitFolderText(const std::string& text) {
    if (text.empty()) {
        return {};
    }
    if (text.back() == kSeparator) {
        return {text, "*"};
    }
    const auto cut = text.rfind(kSeparator);
    if (cut == std::string::npos) {
        // A bare name has no folder to split off: take it as a folder of its own.
        return {text + kSeparator, "*"};
    }
    return {text.substr(0, cut + 1), text.substr(cut + 1)};
}

std::string ParentFolder(const std::string& folder) {
    if (folder.size() <= 1) {
        return {};
    }
    const auto cut = folder.rfind(kSeparator, folder.size() - 2);
    return cut == std::string::npos ? std::string() : folder.substr(0, cut + 1);
}

}  // namespace platform::filelist
