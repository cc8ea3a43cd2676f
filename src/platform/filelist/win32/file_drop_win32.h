// The standard file-list format of Windows drags (CF_HDROP): one path per dropped item, as
// wide text, whatever program made it.
#pragma once

#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

namespace platform::filelist::win32 {

// A movable block holding a DROPFILES list of `paths` (UTF-8, WTF-8), for a drag's data; the
// receiver owns it. A path holding a zero byte cannot be written there and is left out.
// nullptr when memory is short.
HGLOBAL MakeFileDrop(const std::vector<std::string>& paths);

// The paths of a DROPFILES list, one entry each, exactly as its maker wrote them.
std::vector<std::string> ReadFileDrop(HDROP drop);

}  // namespace platform::filelist::win32
