// The compiled HTML help on Windows: the system's own viewer on the file's default topic.
#include <windows.h>
// htmlhelp.h needs the types of windows.h.
#include <htmlhelp.h>

#include "platform/files.h"
#include "platform/files/win32/win32_paths.h"
#include "platform/shell.h"

namespace platform {

int ShowHelpViewerError(const std::string& path) {
    const std::wstring wide = win32::WidePath(path);
    // The viewer runs as a window of its own; the program does not wait for it. It returns
    // no window when the file is missing or no help file, and says nothing of why.
    if (HtmlHelpW(nullptr, wide.c_str(), HH_DISPLAY_TOPIC, 0) != nullptr) {
        return 0;
    }
    if (const int missing = PathKindError(path)) {
        return missing;
    }
    return PathKind(path) == kPathFolder ? ERROR_DIRECTORY : ERROR_INVALID_DATA;
}

bool ShowHelpViewer(const std::string& path) {
    return ShowHelpViewerError(path) == 0;
}

}  // namespace platform
