#include "fileops/rename_newfolder.h"

#include "app/selection.h"
#include "fileops/failure_log.h"
#include "fileops/file_name_rules.h"
#include "fileops/long_call.h"
#include "platform/dialogs.h"
#include "platform/filelist.h"
#include "platform/files.h"

namespace vireo {
namespace {

constexpr char kRenameTitle[] = "Renommer";
constexpr char kRenamePrompt[] = "Saisissez le nouveau nom :";
constexpr char kRenameErrorTitle[] = "Erreur!";
constexpr char kCannotRename[] = "Impossible de renommer ";
constexpr char kNewFolderTitle[] = "Créer un nouveau dossier";
constexpr char kNewFolderPrompt[] = "Saisissez le nom de votre dossier";
constexpr char kNewFolderErrorTitle[] = "ERREUR!";
constexpr char kCannotCreate[] = "Une erreur a empêché la création de votre nouveau dossier.";
constexpr platform::LogArea kRenameLog = platform::LogArea::Rename;
constexpr platform::LogArea kFolderLog = platform::LogArea::Folder;
constexpr char kRename[] = "rename";
constexpr char kCreateFolder[] = "create folder";

void ShowCannotRename(const std::string& name) {
    platform::ShowMessageBox(kRenameErrorTitle, kCannotRename + name, platform::MessageIcon::Error);
}

// The new name of the item, or "" when the user gave none. A file keeps its extension; the
// user types only what comes before it.
std::string AskNewName(const std::string& name, bool isFile) {
    const SplitName split = isFile ? SplitExtension(name) : SplitName{name, std::string(), false};
    const std::string answer = platform::AskForText(kRenameTitle, kRenamePrompt, split.base);
    if (answer.empty() || !split.hasExtension) {
        return answer;
    }
    return answer + '.' + split.extension;
}

std::string WithoutTrailingSpaces(std::string name) {
    while (!name.empty() && name.back() == ' ') {
        name.pop_back();
    }
    return name;
}

// False when `source` was not renamed to `target`, the cause logged.
bool Renamed(const std::string& source, const std::string& target, const std::string& newName) {
    // A separator or a dot entry in the name would move the item out of its folder.
    if (!IsPlainName(newName)) {
        return Refused(kRefusedNotPlainName, kRenameLog, kRename, source, target);
    }
    const int error = RunLongErrorCall([&] { return platform::MovePathError(source, target); });
    return Succeeded(error, kRenameLog, kRename, source, target);
}

// False when the folder `name` was not created in `folder`, the cause logged.
bool FolderCreated(const std::string& folder, const std::string& name) {
    const std::string path = folder + name;
    // Trailing spaces are dropped by the folder creation itself; what is left must be a name
    // inside the folder, and the drive list is no folder.
    if (folder.empty()) {
        return Refused(kRefusedDriveList, kFolderLog, kCreateFolder, path);
    }
    if (!IsPlainName(WithoutTrailingSpaces(name))) {
        return Refused(kRefusedNotPlainName, kFolderLog, kCreateFolder, path);
    }
    return Succeeded(platform::CreateFolderError(path), kFolderLog, kCreateFolder, path);
}

}  // namespace

void RenameItem(PanelPair panel) {
    const int list = panel.list;
    const int row = FirstSelectedItem(list);
    if (row < 0) {
        return;
    }
    const int state = platform::FileListRowState(list, row);
    if ((state & platform::kItemSelected) == 0) {
        return;
    }
    const std::string name = platform::FileListRowName(list, row);
    if (name.empty() || IsDotEntry(name)) {
        return;
    }
    const bool isFile = (state & platform::kItemFile) != 0;
    if (!isFile && (state & platform::kItemDirectory) == 0) {
        return;
    }
    const std::string folder = PanelFolder(panel.list);
    // A drive-list row is a drive, which has no folder to be renamed in.
    if (folder.empty()) {
        Refused(kRefusedDriveList, kRenameLog, kRename, name);
        ShowCannotRename(name);
        return;
    }
    const std::string newName = AskNewName(name, isFile);
    if (newName.empty()) {
        return;
    }
    const std::string source = ItemPath(folder, name);
    const std::string target =
        isFile ? folder + newName : folder + newName + platform::PathSeparator();
    if (!Renamed(source, target, newName)) {
        ShowCannotRename(name);
    }
}

void NewFolder(PanelPair panel) {
    const std::string folder = PanelFolder(panel.list);
    const std::string answer =
        platform::AskForText(kNewFolderTitle, kNewFolderPrompt, std::string());
    if (answer.empty()) {
        return;
    }
    if (!FolderCreated(folder, answer)) {
        platform::ShowMessageBox(kNewFolderErrorTitle, kCannotCreate,
                                 platform::MessageIcon::Warning);
    }
}

}  // namespace vireo
