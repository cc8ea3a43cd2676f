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
// Names the key that does what the button does: screen readers hear it in the button's
// description, after the tooltip; the tooltip itself stays as it is.
void SetToolbarButtonKeyName(int command, const std::string& keyName);
bool IsToolbarButtonToggled(int command);

// Introspection for tests: elements left to right (separators as -1), and a click as a user
// would make it (also for a key that stands for a button: a toggle button flips its own state,
// then its command is queued).
int ToolbarEntryCount();
int ToolbarEntryCommand(int index);
ImageHandle ToolbarButtonImage(int command);
bool IsToolbarButtonToggleKind(int command);
void ClickToolbarButton(int command);

}  // namespace platform
