#include "main/startup.h"

#include "app/ids.h"
#include "app/profile.h"
#include "app/state.h"
#include "commands/event_loop.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/toolkit.h"
#include "ui/icon_set.h"
#include "ui/main_window.h"

namespace vireo {
namespace {

constexpr char kStartupTitle[] = "Tessaro Explorer";
constexpr char kNoProfileLoaded[] = "Aucun profil chargé !";
constexpr char kSystemTitle[] = "Système";
constexpr char kProgramFilesMissing[] = "\nRépertoire des programmes non trouvé !";
constexpr char kFolderNameFontFamily[] = "Arial";
constexpr int kFolderNameFontPoints = 8;
constexpr char kFindProgramFiles[] = "find the programs folder";
constexpr char kFindProfile[] = "find the chosen profile";

}  // namespace

void CheckProgramFilesFolder() {
    const std::string folder = platform::KnownFolderPath(platform::KnownFolder::ProgramFiles);
    if (platform::PathKind(folder) == platform::kPathMissing) {
        platform::LogFailure(platform::LogArea::Startup, kFindProgramFiles, folder,
                             platform::PathKindError(folder));
        // The result is not passed on, so StartUp goes on to the profile choice after the warning.
        platform::ShowMessageBox(kSystemTitle, folder + kProgramFilesMissing,
                                 platform::MessageIcon::Error);
    }
}

void StartUp() {
    FolderNameFont = platform::CreateFontHandle(kFolderNameFontFamily, kFolderNameFontPoints, true);
    ProfileFolder = ComputeProfileFolder(platform::WorkingDirectory());
    ActivePanel = kLeftPanel;
    LoadIconSet();
    CheckProgramFilesFolder();

    const std::string chosen = ProfileChooser();
    if (chosen.empty()) {
        return;
    }
    if (platform::PathKind(chosen) == platform::kPathMissing) {
        platform::LogFailure(platform::LogArea::Startup, kFindProfile, chosen,
                             platform::PathKindError(chosen));
        platform::ShowMessageBox(kStartupTitle, kNoProfileLoaded, platform::MessageIcon::Warning);
        return;
    }
    LoadBackupProfile(chosen);
    // Without its window the program has nothing to show and ends at once.
    if (CreateMainWindow(Profile.BackupFolder, Profile.ProfileName)) {
        // Closing the window ends the program even while a file operation waits on a volume
        // that stopped answering.
        platform::EndProgramOnClose(ids::kMainWindow);
        MainEventLoop();
    }
}

int RunProgram(int argc, char** argv) {
    platform::InitToolkit(argc, argv);
    StartUp();
    // A list's reading of a volume that stopped answering may still be waiting in the kernel;
    // it must not wake among the windows and values being released, so they are left to the
    // system's end of the process.
    if (platform::DetachedWorkRunning() > 0) {
        platform::EndProcessNow(0);
    }
    // Nothing is saved and nothing is asked: the toolkit releases everything it holds.
    platform::EndToolkit();
    return 0;
}

}  // namespace vireo
