/*
 * Brings the program up and runs it to its end. RunProgram brackets StartUp between InitToolkit
 * and EndToolkit, so font, icons, message boxes and window are used only while the toolkit is up.
 * StartUp sets the shared state first, then leaves early on a cancelled choice, a missing profile
 * or a window that could not be created; in each case RunProgram still ends the toolkit and
 * returns 0.
 */
#include "main/startup.h"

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
    // No choice ends the start quietly; only a path that was chosen but is missing gets a log
    // entry and a message.
    if (chosen.empty()) {
        return;
    }
    if (platform::PathKind(chosen) == platform::kPathMissing) {
        platform::LogFailure(platform::LogArea::Startup, kFindProfile, chosen,
                             platform::PathKindError(chosen));
        platform::ShowMessageBox(kStartupTitle, kNoProfileLoaded, platform::MessageIcon::Warning);
        return;
    }
    // Has to come before CreateMainWindow, whose folder and title arguments are read from Profile.
    LoadBackupProfile(chosen);
    // Without its window the program has nothing to show and ends at once.
    if (CreateMainWindow(Profile.BackupFolder, Profile.ProfileName)) {
        MainEventLoop();
    }
}

int RunProgram(int argc, char** argv) {
    platform::InitToolkit(argc, argv);
    StartUp();
    // Nothing is saved and nothing is asked: the toolkit releases everything it holds.
    platform::EndToolkit();
    return 0;
}

}  // namespace vireo
