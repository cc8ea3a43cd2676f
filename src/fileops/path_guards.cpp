/*
 * Compares paths in two ways: by their text, once trailing separators are evened out, and by the
 * canonical form that the platform resolves. The drive check tries the text first and asks the
 * file system only when that finds no match. The check for a folder moved into itself resolves as
 * much of the target as exists, then compares beginnings. A source that cannot be resolved counts
 * as no match.
 */
#include "fileops/path_guards.h"

#include <algorithm>

#include "platform/files.h"

namespace vireo {
namespace {

bool EndsWithSeparator(const std::string& path) {
    return !path.empty() && platform::IsPathSeparator(path.back());
}

std::size_t LastSeparator(const std::string& path) {
    const auto found = std::find_if(path.rbegin(), path.rend(), platform::IsPathSeparator);
    // For "/a/b" the search from the end stops at the second separator, where rend() - found is 3,
    // so the index is 2.
    return found == path.rend() ? std::string::npos
                                : static_cast<std::size_t>(path.rend() - found - 1);
}

bool StartsWithPath(const std::string& path, const std::string& prefix) {
    return path.size() >= prefix.size() &&
           platform::SamePathText(path.substr(0, prefix.size()), prefix);
}

// The canonical form of a path whose last components may not exist yet: its longest existing
// beginning resolved, the rest appended as given. Ends with a separator; "" when nothing of it
// exists.
std::string ResolvedFolder(const std::string& path) {
    std::string head = WithoutTrailingSeparator(path);
    std::string rest;
    while (!head.empty()) {
        const std::string canonical = platform::CanonicalPath(head);
        if (!canonical.empty()) {
            return WithTrailingSeparator(canonical) + rest;
        }
        const std::size_t cut = LastSeparator(head);
        if (cut == std::string::npos) {
            return {};
        }
        // With only "/data" existing, "/data/new/sub" gathers "sub/", then "new/sub/", and comes
        // back as "/data/new/sub/" once the head resolves.
        rest = head.substr(cut + 1) + platform::PathSeparator() + rest;
        // A cut at 0 is the root's own separator, kept so that "/new" shortens to "/" and not to
        // an empty head, which would end the loop without a result.
        head = head.substr(0, cut == 0 ? 1 : cut);
    }
    return {};
}

bool IsListedDrive(const std::string& path, const std::vector<std::string>& roots) {
    const std::string folder = WithTrailingSeparator(path);
    // A root counts as a drive even when the list lacks it; so does an empty path, which has
    // become a lone separator here.
    if (LastComponent(folder).empty()) {
        return true;
    }
    return std::any_of(roots.begin(), roots.end(), [&](const std::string& root) {
        return platform::SamePathText(WithTrailingSeparator(root), folder);
    });
}

}  // namespace

std::string WithTrailingSeparator(const std::string& path) {
    std::string result = WithoutTrailingSeparator(path);
    if (!EndsWithSeparator(result)) {
        result += platform::PathSeparator();
    }
    return result;
}

std::string WithoutTrailingSeparator(const std::string& path) {
    std::string result = path;
    while (result.size() > 1 && EndsWithSeparator(result)) {
        result.pop_back();
    }
    return result;
}

std::string LastComponent(const std::string& path) {
    const std::string trimmed = WithoutTrailingSeparator(path);
    if (EndsWithSeparator(trimmed)) {
        return {};
    }
    const std::size_t cut = LastSeparator(trimmed);
    return cut == std::string::npos ? trimmed : trimmed.substr(cut + 1);
}

bool IsSameOrInside(const std::string& source, const std::string& target) {
    const std::string canonicalSource = platform::CanonicalPath(source);
    const std::string resolvedTarget = ResolvedFolder(target);
    if (canonicalSource.empty() || resolvedTarget.empty()) {
        return false;
    }
    // The separator after the source keeps "/a/bc" from passing as inside "/a/b"; the resolved
    // target ends with one too, so the folder itself still matches.
    return StartsWithPath(resolvedTarget, WithTrailingSeparator(canonicalSource));
}

bool IsSameItem(const std::string& first, const std::string& second) {
    const std::string a = platform::CanonicalPath(WithoutTrailingSeparator(first));
    // Without the test for empty, two paths that both fail to resolve would compare as the same
    // item.
    return !a.empty() &&
           platform::SamePathText(a, platform::CanonicalPath(WithoutTrailingSeparator(second)));
}

bool IsDriveRoot(const std::string& path, const std::vector<std::string>& driveRoots) {
    if (IsListedDrive(path, driveRoots)) {
        return true;
    }
    const std::string canonical = platform::CanonicalPath(path);
    return !canonical.empty() && IsListedDrive(canonical, driveRoots);
}

bool IsDriveRootByName(const std::string& path, const std::vector<std::string>& driveRoots) {
    return IsListedDrive(path, driveRoots);
}

}  // namespace vireo
