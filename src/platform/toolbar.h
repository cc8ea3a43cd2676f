// The flat toolbar along the top edge of a window: 16 x 16 image buttons, no text.
#pragma once

#include <string>

#include "platform/types.h"

namespace platform {

inline constexpr int kToolbarHeight = 28;  // fits above the controls at y 32

bool CreateToolbar(int toolbar, int window);
// A click queues a MenuEvent whose source is `command`; a toggle button flips its own state
// first. Pictures of another size are scaled into the 16 x 16 cell.
void AppendToolbarButton(int command, ImageHandle image, bool toggle);
void AppendToolbarSeparator();
void SetToolbarButtonToolTip(int command, const std::string& text);
std::string ToolbarButtonToolTip(int command);
bool IsToolbarButtonToggled(int command);

// Introspection for tests: elements left to right (separators as -1), and a click as a user
// would make it.
int ToolbarEntryCount();
int ToolbarEntryCommand(int index);
ImageHandle ToolbarButtonImage(int command);
bool IsToolbarButtonToggleKind(int command);
void ClickToolbarButton(int command);

}  // namespace platform
