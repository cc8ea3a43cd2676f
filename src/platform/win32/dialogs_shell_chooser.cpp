#include "platform/win32/dialogs_shell_chooser.h"

#include "platform/files/win32/com_apartment_win32.h"
#include "platform/files/win32/handles_win32.h"
#include "platform/files/win32/win32_paths.h"
#include "platform/win32/dialogs_owner.h"
#include "platform/win32/layer.h"

namespace platform::win32 {
namespace {

class TaskMemory {
public:
    // Frees the string the shell allocated on every way out; CoTaskMemFree accepts the null of a
    // path never filled in.
    ~TaskMemory() { CoTaskMemFree(text); }
    PWSTR text = nullptr;
};

void OpenIn(IFileOpenDialog& dialog, const std::string& folder) {
    if (folder.empty()) {
        return;
    }
    ComPtr<IShellItem> item;
    const std::wstring path = PlainPath(ExtendedPath(folder));
    if (SUCCEEDED(SHCreateItemFromParsingName(path.c_str(), nullptr, IID_PPV_ARGS(&item)))) {
        // The start folder is where the dialog opens each time, not the one it last remembered.
        dialog.SetFolder(item.Get());
    }
}

std::string ChosenPath(IFileOpenDialog& dialog) {
    ComPtr<IShellItem> chosen;
    TaskMemory path;
    if (FAILED(dialog.GetResult(&chosen)) ||
        FAILED(chosen->GetDisplayName(SIGDN_FILESYSPATH, &path.text)) || path.text == nullptr) {
        return {};
    }
    return Utf8(path.text);
}

}  // namespace

std::string ChooseWithShellDialog(const DialogRequest& request, FILEOPENDIALOGOPTIONS options,
                                  const std::string& pattern) {
    // The dialog is an apartment object: this thread joins one for the call when it has none yet.
    const ComApartment apartment;
    ComPtr<IFileOpenDialog> dialog;
    if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(&dialog)))) {
        return {};
    }
    dialog->SetOptions(options | FOS_NOCHANGEDIR | FOS_FORCEFILESYSTEM);
    dialog->SetTitle(win32::WideText(request.title).c_str());
    const std::wstring filter = win32::WideText(pattern);
    if (!pattern.empty()) {
        const COMDLG_FILTERSPEC fileType{filter.c_str(), filter.c_str()};
        dialog->SetFileTypes(1, &fileType);
    }
    OpenIn(*dialog.Get(), request.startFolder);
    dialog->SetFileName(L"");
    if (FAILED(dialog->Show(DialogOwner()))) {
        return {};
    }
    return ChosenPath(*dialog.Get());
}

}  // namespace platform::win32
