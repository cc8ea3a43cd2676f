/*
 * Points a panel's list at another folder, and also loads another profile or opens the help. The
 * folder commands end in ShowInPanel, which keeps the list and the panel's labels in step. The
 * loaded profile is the shared Profile object: OpenOtherProfile has it filled, and
 * ShowProfileBackup reads its backup folder afresh at each call. A profile or help file that fails
 * to open is logged first, then reported in a message box.
 */
#include "commands/navigation.h"

#include "app/ids.h"
#include "app/profile.h"
#include "app/state.h"
#include "commands/panel_events.h"
#include "platform/dialogs.h"
#include "platform/filelist.h"
#include "platform/log.h"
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
constexpr char kOpenProfile[] = "open profile";
constexpr char kShowHelp[] = "show help file";

}  // namespace

// The list must take the folder first, because UpdatePanelLabels reads the folder and the row
// count back from it. Copy and removal later take their source folder from the path field written
// there, so a list changed without this refresh would leave them working with the old folder.
void ShowInPanel(PanelPair panel, const std::string& folder) {
    platform::SetFileListFolder(panel.list, folder);
    UpdatePanelLabels(panel);
}

void ShowProfileBackup(PanelPair panel) {
    ShowInPanel(panel, Profile.BackupFolder);
}

void OpenOtherProfile(PanelPair panel) {
    const std::string chosen = ProfileChooser();
    if (!chosen.empty()) {
        if (const int error = ReadBackupProfileError(chosen, Profile)) {
            platform::LogFailure(platform::LogArea::Profile, kOpenProfile, chosen, error);
            platform::ShowMessageBox(kProfileTitle, kProfileNotLoaded,
                                     platform::MessageIcon::Warning);
        }
        ShowInPanel(panel, Profile.BackupFolder);
    }
    // Runs after a cancelled choice too, which merely writes the current name again. It has to
    // follow the read, which can change ProfileName.
    platform::SetWindowTitle(ids::kMainWindow, MainWindowTitle(Profile.ProfileName));
    platform::SetToolbarButtonToolTip(ids::kCmdShowProfileBackup,
                                      ProfileBackupToolTip(Profile.ProfileName));
}

void ChooseAndOpenFolder(PanelPair panel) {
    const std::string folder = platform::ChooseFolder(
        kFolderChooserTitle, platform::KnownFolderPath(platform::KnownFolder::Documents));
    // An empty result must not reach ShowInPanel, since an empty folder stands for the drive list.
    if (folder.empty()) {
        return;
    }
    ShowInPanel(panel, folder);
}

void OpenSpecialFolder(PanelPair panel, platform::KnownFolder folder) {
    ShowInPanel(panel, platform::KnownFolderPath(folder));
}

void OpenDocuments(PanelPair panel) {
    OpenSpecialFolder(panel, platform::KnownFolder::Documents);
}

void OpenPictures(PanelPair panel) {
    OpenSpecialFolder(panel, platform::KnownFolder::Pictures);
}

void OpenVideos(PanelPair panel) {
    OpenSpecialFolder(panel, platform::KnownFolder::Videos);
}

void OpenMusic(PanelPair panel) {
    OpenSpecialFolder(panel, platform::KnownFolder::Music);
}

void OpenHelpFile() {
    // No separator is added here, so the working directory has to end with one.
    const std::string path = platform::WorkingDirectory() + kHelpFileName;
    if (const int error = platform::ShowHelpViewerError(path)) {
        platform::LogFailure(platform::LogArea::Help, kShowHelp, path, error);
        platform::ShowMessageBox(kHelpMissingTitle, kHelpMissing, platform::MessageIcon::Warning);
    }
}

}  // namespace vireo
