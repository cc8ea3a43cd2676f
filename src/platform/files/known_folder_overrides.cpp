#include "platform/files/known_folder_overrides.h"

#include <map>

namespace platform {
namespace {

std::map<KnownFolder, QString>& Overrides() {
    static std::map<KnownFolder, QString> overrides;
    return overrides;
}

}  // namespace

std::optional<QString> KnownFolderOverride(KnownFolder folder) {
    if (auto it = Overrides().find(folder); it != Overrides().end()) {
        return it->second;
    }
    return std::nullopt;
}

void OverrideKnownFolder(KnownFolder folder, const QString& path) {
    if (path.isNull()) {
        Overrides().erase(folder);
    } else {
        Overrides()[folder] = path;
    }
}

}  // namespace platform
