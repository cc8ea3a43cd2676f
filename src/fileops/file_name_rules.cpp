/*
 * Splits and checks names by their text alone, without asking the file system.
 */
#include "fileops/file_name_rules.h"

#include "app/selection.h"

namespace vireo {

SplitName SplitExtension(const std::string& name) {
    const auto dot = name.rfind('.');
    // "a.tar.gz" splits into "a.tar" and "gz"; ".profile" and "v1. final" stay whole.
    if (dot == std::string::npos || dot == 0 || name.find(' ', dot) != std::string::npos) {
        return SplitName{name, {}, false};
    }
    return SplitName{name.substr(0, dot), name.substr(dot + 1), true};
}

bool IsPlainName(const std::string& name) {
    return !name.empty() && name.find_first_of("/\\") == std::string::npos && !IsDotEntry(name);
}

}  // namespace vireo
