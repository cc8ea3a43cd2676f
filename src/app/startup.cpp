/*
 * Takes the program from launch to its main window and shuts the toolkit down afterwards. StartUp
 * fills the shared state first, then asks for a profile, and only a chosen path that exists leads
 * on to CreateMainWindow. RunProgram initialises the toolkit before StartUp, which creates a font
 * and shows dialogs.
 */
#include "app/startup.h"

#include "app/profile.h"
#include "app/state.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/toolkit.h"
#include "ui/icon_set.h"
#include "ui/main_window.h"

namespace vireo {
namespace {

constexpr char16_t kStartupTitle[] = u"Tessaro Explorer";
constexpr char16_t kNoProfileLoaded[] = u"Aucun profil chargé !";
constexpr char16_t kSystemTitle[] = u"Système";
constexpr char16_t kProgramFilesMissing[] = u"\nRépertoire des programmes non trouvé !";
constexpr char16_t kFolderNameFontFamily[] = u"Arial";
constexpr int kFolderNameFontPoints = 8;

}  // namespace

// Only reports: start-up goes on whether or not the folder exists. The message text begins with a
// line break, so the path stands on a line of its own.
void CheckProgramFilesFolder() {
    const QString folder = platform::KnownFolderPath(platform::KnownFolder::ProgramFiles);
    if (platform::PathKind(folder) == platform::kPathMissing) {
        platform::ShowMessageBox(QString::fromUtf16(kSystemTitle),
                                 folder + QString::fromUtf16(kProgramFilesMissing),
                                 platform::MessageIcon::Error);
    }
}

void StartUp() {
    FolderNameFont = platform::CreateFontHandle(QString::fromUtf16(kFolderNameFontFamily),
                                                kFolderNameFontPoints, true);
    // Has to come before ProfileChooser, which opens on this folder.
    ProfileFolder = ComputeProfileFolder(platform::WorkingDirectory());
    ActivePanel = kLeftPanel;
    LoadIconSet();
    CheckProgramFilesFolder();

    const QString chosen = ProfileChooser();
    // Cancelling ends start-up without a message, and RunProgram still returns 0.
    if (chosen.isEmpty()) {
        return;
    }
    if (platform::PathKind(chosen) == platform::kPathMissing) {
        platform::ShowMessageBox(QString::fromUtf16(kStartupTitle),
                                 QString::fromUtf16(kNoProfileLoaded),
                                 platform::MessageIcon::Warning);
        return;
    }
    // If the file exists but cannot be opened, Profile keeps its initial empty strings and the
    // main window is created with those.
    LoadBackupProfile(chosen);
    CreateMainWindow(Profile.BackupFolder, Profile.ProfileName);
}

int RunProgram(int argc, char** argv) {
    platform::InitToolkit(argc, argv);
    StartUp();
    // Nothing is saved and nothing is asked: the toolkit releases everything it holds.
    platform::EndToolkit();
    return 0;
}

}  // namespace vireo
