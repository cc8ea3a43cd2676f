/*
 * Keeps replacement paths in one process-wide map that setting, clearing and look-up share.
 */
#include "platform/files/known_folder_overrides.h"

#include <map>

namespace platform {
namespace {

std::map<KnownFolder, std::string>& Overrides() {
    // Built on first use, so even a caller during static initialisation finds it ready.
    static std::map<KnownFolder, std::string> overrides;
    return overrides;
}

}  // namespace

std::optional<std::string> KnownFolderOverride(KnownFolder folder) {
    if (auto it = Overrides().find(folder); it != Overrides().end()) {
        // An empty path is still an answer.
        return it->second;
    }
    return std::nullopt;
}

void OverrideKnownFolder(KnownFolder folder, const std::optional<std::string>& path) {
    if (path) {
        Overrides()[folder] = *path;
    } else {
        Overrides().erase(folder);
    }
}

}  // namespace platform
