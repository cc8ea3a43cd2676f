/*
 * Splits paths into names at separators and joins them again. RelativeBelow uses both: it splits
 * folder and path, matches the folder's names against the start of the path and joins what is left
 * over.
 */
#include "backup/backup_paths.h"

#include "platform/name_forms.h"

namespace backup {
namespace {

bool IsSeparator(char c) {
#ifdef _WIN32
    return c == '\\' || c == '/';
#else
    return c == '/';
#endif
}

}  // namespace

std::vector<std::string_view> NamesOf(std::string_view relative) {
    std::vector<std::string_view> names;
    std::size_t start = 0;
    // Runs one step past the last character so that the final name is closed like the others;
    // "a//b/" gives "a" and "b", as the empty names fail the `at > start` test.
    for (std::size_t at = 0; at <= relative.size(); ++at) {
        if (at == relative.size() || IsSeparator(relative[at])) {
            if (at > start) {
                names.push_back(relative.substr(start, at - start));
            }
            start = at + 1;
        }
    }
    return names;
}

std::string JoinPath(std::string_view folder, std::string_view child) {
    std::string path(folder);
    // An empty folder adds no separator, which keeps a relative child relative; an empty child
    // leaves the folder as it is.
    if (!path.empty() && !IsSeparator(path.back()) && !child.empty()) {
        path += kSeparator;
    }
    path.append(child);
    return path;
}

std::optional<std::string> RelativeBelow(std::string_view folder, std::string_view path) {
    // The folder's names are compared one by one from the start, so "C:\a" is not inside
    // "C:\ab"; a leading separator (a Linux root, a share) must be there on both.
    if (folder.empty() || path.empty() || IsSeparator(folder[0]) != IsSeparator(path[0])) {
        return std::nullopt;
    }
    const std::vector<std::string_view> outer = NamesOf(folder);
    const std::vector<std::string_view> inner = NamesOf(path);
    if (inner.size() < outer.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < outer.size(); ++i) {
        // The case keys are worked out only for names whose bytes differ.
        if (outer[i] != inner[i] && platform::CaseKey(outer[i]) != platform::CaseKey(inner[i])) {
            return std::nullopt;
        }
    }
    std::string relative;
    for (std::size_t i = outer.size(); i < inner.size(); ++i) {
        relative = relative.empty() ? std::string(inner[i]) : JoinPath(relative, inner[i]);
    }
    return relative;
}

}  // namespace backup
