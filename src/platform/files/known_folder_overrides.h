// Test-set answers for the known folders, shared by both systems' KnownFolderPath.
#pragma once

#include <QString>
#include <optional>

#include "platform/files.h"

namespace platform {

std::optional<QString> KnownFolderOverride(KnownFolder folder);

}  // namespace platform
