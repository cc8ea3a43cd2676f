// Handing one item of a panel to the desktop: open, explore, properties.
#pragma once

#include <string>

namespace vireo {

void OpenItem(int list, int pathField);
void ShowItemProperties(int list, int pathField);
void ShowPropertiesSheet(const std::string& path);

}  // namespace vireo
