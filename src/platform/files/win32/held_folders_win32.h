// Folders the program itself holds open: each file list's watcher keeps a handle on the folder
// it shows. Windows only marks a folder that some handle holds for deletion and reports success:
// the folder stays on disk, empty, until the last handle goes. So the services that remove or
// move a folder first ask the holders to let go of it.
#pragma once

#include <functional>
#include <string>

namespace platform::win32 {

// The one holder (the file lists' watchers): `letGo` lets go of every folder it holds at
// `folder` (a full path in the "\\?\" form) or inside it, and returns once they are closed.
void SetFolderLetGo(std::function<void(const std::wstring& folder)> letGo);

// Asks the holder to let go of `folder` (any full path) and of every folder inside it.
void LetGoOfFolder(const std::wstring& folder);

}  // namespace platform::win32
