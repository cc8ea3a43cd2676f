// Test-set answers for the known folders, shared by both systems' KnownFolderPath.
#pragma once

#include <optional>
#include <string>

#include "platform/files.h"

namespace platform {

std::optional<std::string> KnownFolderOverride(KnownFolder folder);

}  // namespace platform
