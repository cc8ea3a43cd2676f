// Links the system does not show as links. Windows marks every link as a reparse point, which
// the walks never follow; Wine shows a Unix link to a file as a plain file (and one to a folder
// as a folder when opened), and then acts on what it points to: deleting or renaming the "file"
// deletes or renames its target, wherever that lies.
#pragma once

#include <windows.h>

#include <string>

namespace platform::win32 {

// True when `path` names an item that the system reaches through a link it does not show: the
// item it opens is not the entry that its folder lists under that name. False when that cannot
// be told (the item or its folder cannot be opened): the caller's own call then fails as well.
bool ReachedThroughHiddenLink(const std::wstring& path);

}  // namespace platform::win32
