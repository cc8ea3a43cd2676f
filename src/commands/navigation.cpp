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

constexpr char16_t kProfileTitle[] = u"Tessaro Explorer";
constexpr char16_t kProfileNotLoaded[] = u"Le profil n'a pu être chargé !";
constexpr char16_t kFolderChooserTitle[] = u"Coisissez un répertoire";
constexpr char16_t kHelpFileName[] = u"Aide Korvel Tessaro.chm";
constexpr char16_t kHelpMissingTitle[] = u"Aide introuvable!";
constexpr char16_t kHelpMissing[] =
    u"Le fichier [ Aide Korvel Tessaro.chm ] est introuvable.\nAssurez-vous qu'il se trouve bien "
    u"dans le répertoire de l'application.";

}  // namespace

void ShowInActivePanel(const QString& folder) {
    platform::SetFileListFolder(ActivePanel.list, folder);
    UpdatePanelLabels(ActivePanel.list, ActivePanel.pathField);
}

void ShowProfileBackup() {
    ShowInActivePanel(Profile.BackupFolder);
}

void OpenOtherProfile() {
    const QString chosen = ProfileChooser();
    if (!chosen.isEmpty()) {
        if (!ReadBackupProfile(chosen, Profile)) {
            platform::ShowMessageBox(QString::fromUtf16(kProfileTitle),
                                     QString::fromUtf16(kProfileNotLoaded),
                                     platform::MessageIcon::Warning);
        }
        ShowInActivePanel(Profile.BackupFolder);
    }
    platform::SetWindowTitle(ids::kMainWindow, MainWindowTitle(Profile.ProfileName));
    platform::SetToolbarButtonToolTip(ids::kCmdShowProfileBackup,
                                      ProfileBackupToolTip(Profile.ProfileName));
}

void ChooseAndOpenFolder() {
    const QString folder =
        platform::ChooseFolder(QString::fromUtf16(kFolderChooserTitle),
                               platform::KnownFolderPath(platform::KnownFolder::Documents));
    if (folder.isEmpty()) {
        return;
    }
    ShowInActivePanel(folder);
}

void OpenSpecialFolder(platform::KnownFolder folder) {
    ShowInActivePanel(platform::KnownFolderPath(folder));
}

void OpenHelpFile() {
    const QString path = platform::WorkingDirectory() + QString::fromUtf16(kHelpFileName);
    if (!platform::ShowHelpViewer(path)) {
        platform::ShowMessageBox(QString::fromUtf16(kHelpMissingTitle),
                                 QString::fromUtf16(kHelpMissing), platform::MessageIcon::Warning);
    }
}

}  // namespace vireo
