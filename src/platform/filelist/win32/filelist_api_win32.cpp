// The platform's file-list operations that only the Windows list answers its own way; the
// others are the shared filelist_api.cpp.
#include "platform/filelist.h"
#include "platform/filelist/win32/file_list_win32.h"
#include "platform/win32/layer.h"

namespace platform::filelist::win32 {

FileList* FileListOf(int id) {
    return FileList::Of(platform::win32::ControlHandle(id));
}

}  // namespace platform::filelist::win32

namespace platform {

using filelist::win32::FileListOf;

bool CreateFileList(int id, int x, int y, int width, int height, const std::string& folderText,
                    unsigned flags) {
    auto* list = filelist::win32::FileList::Create(id, x, y, width, height, flags);
    if (list == nullptr) {
        return false;
    }
    list->ShowFolderText(folderText);
    return true;
}

Geometry FileListFocusedRowArea(int id) {
    auto* list = FileListOf(id);
    return list ? list->FocusedRowArea() : Geometry{};
}

}  // namespace platform
