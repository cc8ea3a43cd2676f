// The profile chooser and the folder chooser, both the shell's file-open dialog.
#include "platform/dialogs/shown_dialogs.h"
#include "platform/win32/dialogs_shell_chooser.h"

namespace platform::detail {

// A typed name must lie in a folder that exists (the dialog says so and stays open), the file
// itself need not: the caller judges it. One choice, no read-only check box.
std::string ShowFileChooserNow(const DialogRequest& request) {
    return win32::ChooseWithShellDialog(request, FOS_PATHMUSTEXIST, request.pattern);
}

std::string ShowFolderChooserNow(const DialogRequest& request) {
    return win32::ChooseWithShellDialog(
        request, FOS_PICKFOLDERS | FOS_PATHMUSTEXIST | FOS_FILEMUSTEXIST, {});
}

}  // namespace platform::detail
