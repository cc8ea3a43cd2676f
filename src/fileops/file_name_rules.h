// How a typed name and a file's extension are read by rename and new folder.
#pragma once

#include <string>

namespace vireo {

struct SplitName {
    std::string base;
    std::string extension;
    // "rapport." has an extension, the empty text; "README" has none.
    bool hasExtension = false;
};

// The extension is the text after the last dot, unless a space follows that dot somewhere or
// the dot begins the name; the base is the name without the dot and the extension.
SplitName SplitExtension(const std::string& name);

// True for a name that stays inside its folder: no separator, and neither "." nor "..".
bool IsPlainName(const std::string& name);

}  // namespace vireo
