// A new file list on Linux: the Qt widget, registered as the control `id`.
#include "platform/filelist.h"
#include "platform/filelist/file_list_widget.h"
#include "platform/qt/registry.h"

namespace platform {

bool CreateFileList(int id, int x, int y, int width, int height, const std::string& folderText,
                    unsigned flags) {
    if (detail::CurrentControlParent() == nullptr) {
        return false;
    }
    auto* list = new filelist::FileListWidget(id, flags);
    detail::RegisterControl(id, list, x, y, width, height);
    list->setProperty("kvWindow", detail::CurrentControlWindow());
    list->ShowFolderText(folderText);
    return true;
}

}  // namespace platform
