// Handing one item of a panel to the desktop: open, explore, properties.
#pragma once

#include <QString>

namespace vireo {

void OpenItem(int list, int pathField);
void ShowItemProperties(int list, int pathField);
void ShowPropertiesSheet(const QString& path);

}  // namespace vireo
