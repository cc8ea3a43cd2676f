#include "commands/navigation.h"

#include "app/ids.h"
#include "app/profile.h"
#include "app/state.h"
#include "commands/panel_events.h"
#include "platform/dialogs.h"
#include "platform/filelist.h"
#include "platform/shell.h"
#include "platform/toolbar.h"
#include "platform/windows.h"
#include "ui/main_window.h"
#include "ui/toolbar.h"

namespace vireo {
namespace {

constexpr char kProfileTitle[] = "Tessaro Explorer";
constexpr char kProfileNotLoaded[] = "Le profil n'a pu être chargé !";
constexpr char kFolderChooserTitle[] = "Coisissez un répertoire";
constexpr char kHelpFileName[] = "Aide Korvel Tessaro.chm";
constexpr char kHelpMissingTitle[] = "Aide introuvable!";
constexpr char kHelpMissing[] =
    "Le fichier [ Aide Korvel Tessaro.chm ] est introuvable.\nAssurez-vous qu'il se trouve bien "
    "dans le répertoire de l'application.";

}  // namespace

void ShowInActivePanel(const std::string& folder) {
    platform::SetFileListFolder(ActivePanel.list, folder);
    UpdatePanelLabels(ActivePanel.list, ActivePanel.pathField);
}

void ShowProfileBackup() {
    ShowInActivePanel(Profile.BackupFolder);
}

void OpenOtherProfile() {
    const std::string chosen = ProfileChooser();
    if (!chosen.empty()) {
        if (!ReadBackupProfile(chosen, Profile)) {
            platform::ShowMessageBox(kProfileTitle, kProfileNotLoaded,
                                     platform::MessageIcon::Warning);
        }
        ShowInActivePanel(Profile.BackupFolder);
    }
    platform::SetWindowTitle(ids::kMainWindow, MainWindowTitle(Profile.ProfileName));
    platform::SetToolbarButtonToolTip(ids::kCmdShowProfileBackup,
                                      ProfileBackupToolTip(Profile.ProfileName));
}

void ChooseAndOpenFolder() {
    const std::string folder = platform::ChooseFolder(
        kFolderChooserTitle, platform::KnownFolderPath(platform::KnownFolder::Documents));
    if (folder.empty()) {
        return;
    }
    ShowInActivePanel(folder);
}

void OpenSpecialFolder(platform::KnownFolder folder) {
    ShowInActivePanel(platform::KnownFolderPath(folder));
}

void OpenHelpFile() {
    const std::string path = platform::WorkingDirectory() + kHelpFileName;
    if (!platform::ShowHelpViewer(path)) {
        platform::ShowMessageBox(kHelpMissingTitle, kHelpMissing, platform::MessageIcon::Warning);
    }
}

}  // namespace vireo
