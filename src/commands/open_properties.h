// Handing one item of a panel to the desktop: open, explore, properties.
#pragma once

#include <string>

#include "app/state.h"

namespace vireo {

void OpenItem(PanelPair panel);
void ShowItemProperties(PanelPair panel);
void ShowPropertiesSheet(const std::string& path);

}  // namespace vireo
