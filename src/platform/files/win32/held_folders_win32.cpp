/*
 * Keeps one callback for the whole process and hands it folder paths in extended form. Without a
 * callback, or with a path that ExtendedPath leaves empty, a request does nothing.
 */
#include "platform/files/win32/held_folders_win32.h"

#include <mutex>

#include "platform/files/win32/win32_paths.h"

namespace platform::win32 {
namespace {

std::mutex gMutex;
// Guarded by gMutex; set once, by the first file list.
std::function<void(const std::wstring&)> gLetGo;

}  // namespace

void SetFolderLetGo(std::function<void(const std::wstring& folder)> letGo) {
    const std::lock_guard lock(gMutex);
    gLetGo = std::move(letGo);
}

void LetGoOfFolder(const std::wstring& folder) {
    std::function<void(const std::wstring&)> letGo;
    {
        const std::lock_guard lock(gMutex);
        // Copied so that it runs with gMutex released; a callback that called SetFolderLetGo would
        // otherwise deadlock.
        letGo = gLetGo;
    }
    const std::wstring path = ExtendedPath(folder);
    if (letGo && !path.empty()) {
        letGo(path);
    }
}

}  // namespace platform::win32
