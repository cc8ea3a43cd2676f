// Navigation commands, another profile, the help file, and open on vanished items.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/ids.h"
#include "app/state.h"
#include "commands/navigation.h"
#include "commands/open_properties.h"
#include "commands/view_selection.h"
#include "platform/controls.h"
#include "platform/filelist.h"
#include "platform/files.h"
#ifdef _WIN32
#include <windows.h>
#else
#include "platform/help/viewer_launch_for_tests.h"
#endif
#include "platform/log.h"
#include "platform/toolbar.h"
#include "platform/windows.h"
#include "support/log_capture.h"
#include "support/scripted_dialogs.h"
#include "support/system_errors.h"
#include "support/temp_tree.h"
#include "support/toolkit_probe.h"
#include "ui/main_window.h"

using testing_support::ScriptedDialogs;
using testing_support::TempTree;

namespace {

// Drives the navigation commands against a real main window whose folders live in a temporary
// tree. Each test queues the answer to a dialog, runs a command, then reads back the lists,
// fields, window title, recorded dialogs and log lines. The fixture resets the program state
// before it creates the window and starts with the left panel active on the folder of the profile
// "Premier". Working directory and known folders are process-wide, so they are put back after each
// test.
class NavigationTest : public ::testing::Test {
protected:
    void SetUp() override {
        vireo::ResetProgramState();
        previousDirectory_ = std::filesystem::current_path();
        // The help command looks in the working directory, so the tests move into the empty tree,
        // where no help file exists until one is copied in.
        std::filesystem::current_path(tree_.Root());
        first_ = tree_.CreateDir("premier");
        second_ = tree_.CreateDir("second");
        tree_.CreateFile("second/s.txt");
        vireo::ProfileFolder = tree_.CreateDir("Korvel Data/Quenlid");
        // The profile in memory and the window start on the same folder; the failure test relies
        // on this when it expects the list to come back to first_.
        vireo::Profile = {"Premier", first_};
        ASSERT_TRUE(vireo::CreateMainWindow(first_, "Premier"));
    }
    void TearDown() override {
        platform::CloseWindowById(ids::kMainWindow);
        // Passing nullopt drops the override, so a folder set by one test does not reach the next.
        for (auto folder : {platform::KnownFolder::Documents, platform::KnownFolder::Music}) {
            platform::OverrideKnownFolder(folder, std::nullopt);
        }
        // This has to happen before tree_ is destroyed: Windows does not remove a folder that is
        // the current directory of a process.
        std::filesystem::current_path(previousDirectory_);
    }

    // Switching takes two steps in this order, the click on the button and then the command.
    // Called once from the start state, it makes the right panel active.
    void ActivateRightPanel() {
        platform::ClickToolbarButton(ids::kCmdToggleActivePanel);
        vireo::ToggleActivePanel();
    }

    TempTree tree_;
    std::filesystem::path previousDirectory_;
    std::string first_;
    std::string second_;
    ScriptedDialogs dialogs_;
    testing_support::LogCapture log_;
};

TEST_F(NavigationTest, AnotherProfileGoesToTheActivePanelAndRenamesTheWindow) {
    // A profile file holds its name on the first line and the folder of its backup on the second.
    const std::string profile =
        tree_.CreateFile("Korvel Data/Quenlid/second.ini", "Second\n" + second_ + "\n");
    ActivateRightPanel();
    // The answer is queued first because the chooser opens and returns within the command.
    dialogs_.AnswerText(profile);
    vireo::OpenOtherProfile(vireo::ActivePanel);
    // at() throws when no dialog was opened, so a missing chooser fails the test instead of
    // reading past the end.
    const auto& chooser = dialogs_.Requests().at(0);
    EXPECT_EQ(chooser.title, "Sélectionnez le profil de sauvegarde");
    EXPECT_EQ(chooser.startFolder, vireo::ProfileFolder);
    EXPECT_EQ(platform::FileListFolder(ids::kRightList), second_);
    EXPECT_EQ(platform::ControlText(ids::kRightPath), second_);
    // Only the active panel follows the profile; the left one keeps its folder.
    EXPECT_EQ(platform::FileListFolder(ids::kLeftList), first_);
    EXPECT_EQ(platform::WindowTitle(ids::kMainWindow), "Korvel Vireo - Profil chargé : Second");
    EXPECT_EQ(platform::ToolbarButtonToolTip(ids::kCmdShowProfileBackup),
              "Afficher la sauvegarde du profil Second");
}

TEST_F(NavigationTest, ACancelledChooserChangesNothing) {
    // The list is moved off the profile's folder first. A cancel treated like a failed load would
    // bring first_ back, and the check below would catch it.
    platform::SetFileListFolder(ids::kLeftList, second_);
    // An empty answer stands for a cancelled dialog.
    dialogs_.AnswerText("");
    vireo::OpenOtherProfile(vireo::ActivePanel);
    EXPECT_EQ(dialogs_.Messages().size(), 0u);
    EXPECT_EQ(platform::FileListFolder(ids::kLeftList), second_);
    EXPECT_EQ(platform::WindowTitle(ids::kMainWindow), "Korvel Vireo - Profil chargé : Premier");
}

TEST_F(NavigationTest, AProfileHeldOpenIsReportedAndTheBackupShownAgain) {
    const std::string profile =
        tree_.CreateFile("Korvel Data/Quenlid/tenu.ini", "Tenu\n" + second_ + "\n");
    // The stream stays open until the test ends, so the command meets a file in use and logs that
    // error.
    std::ifstream holder(profile);
    ASSERT_TRUE(holder.is_open());
    // Starting from another folder makes the return to first_ visible after the failure.
    platform::SetFileListFolder(ids::kLeftList, second_);
    dialogs_.AnswerText(profile);
    vireo::OpenOtherProfile(vireo::ActivePanel);
    ASSERT_EQ(dialogs_.Messages().size(), 1u);
    EXPECT_EQ(dialogs_.Messages()[0], "Tessaro Explorer|Le profil n'a pu être chargé !");
    // Requests() records the chooser as well as the message, so the message box is the last entry.
    EXPECT_EQ(dialogs_.Requests().back().icon, platform::MessageIcon::Warning);
    EXPECT_EQ(platform::FileListFolder(ids::kLeftList), first_);
    // A failed load leaves the current profile as it was.
    EXPECT_EQ(vireo::Profile.ProfileName, "Premier");
    EXPECT_EQ(log_.Lines(),
              std::vector<std::string>{"kv.profile: open profile \"" + profile +
                                       "\": " + platform::ErrorText(testing_support::kErrorInUse)});
}

TEST_F(NavigationTest, TheFolderChooserStartsInDocuments) {
    platform::OverrideKnownFolder(platform::KnownFolder::Documents, second_);
    dialogs_.AnswerText("");
    vireo::ChooseAndOpenFolder(vireo::ActivePanel);
    ASSERT_EQ(dialogs_.Requests().size(), 1u);
    EXPECT_EQ(dialogs_.Requests()[0].kind, platform::DialogKind::FolderChooser);
    EXPECT_EQ(dialogs_.Requests()[0].title, "Coisissez un répertoire");
    EXPECT_EQ(dialogs_.Requests()[0].startFolder, second_);
    EXPECT_EQ(platform::FileListFolder(ids::kLeftList), first_);

    // The second round accepts a folder; the count is 1 because second holds only s.txt.
    dialogs_.AnswerText(second_);
    vireo::ChooseAndOpenFolder(vireo::ActivePanel);
    EXPECT_EQ(platform::FileListFolder(ids::kLeftList), second_);
    EXPECT_EQ(platform::ControlText(ids::kLeftCount), "1 fichier");
}

TEST_F(NavigationTest, SpecialFoldersAndAnUnknownOneShowingTheDrives) {
    platform::OverrideKnownFolder(platform::KnownFolder::Documents, second_);
    vireo::OpenSpecialFolder(vireo::ActivePanel, platform::KnownFolder::Documents);
    EXPECT_EQ(platform::ControlText(ids::kLeftPath), second_);
    EXPECT_EQ(platform::ControlText(ids::kLeftFolderName), "second");
    // An empty path plays a known folder that the system cannot name. The panel then falls back to
    // the list of drives, whose folder is the empty string and whose first row is a drive, with no
    // ".." above it.
    platform::OverrideKnownFolder(platform::KnownFolder::Music, "");
    vireo::OpenSpecialFolder(vireo::ActivePanel, platform::KnownFolder::Music);
    EXPECT_EQ(platform::FileListFolder(ids::kLeftList), "");
    EXPECT_EQ(platform::FileListRowName(ids::kLeftList, 0), platform::DriveRoots().front());
}

TEST_F(NavigationTest, HelpIsLookedUpInTheWorkingDirectoryOnly) {
    vireo::OpenHelpFile();
    ASSERT_EQ(dialogs_.Messages().size(), 1u);
    EXPECT_EQ(dialogs_.Messages()[0],
              "Aide introuvable!|Le fichier [ Aide Korvel Tessaro.chm ] est introuvable.\n"
              "Assurez-vous qu'il se trouve bien dans le répertoire de l'application.");
    EXPECT_EQ(log_.Lines(), std::vector<std::string>{
                                "kv.help: show help file \"" + platform::WorkingDirectory() +
                                "Aide Korvel Tessaro.chm\": " + platform::ErrorText(ENOENT)});

    // KV_BINARY_DIR has to be set in the environment of the test; the help file is taken from the
    // build folder it names.
    const std::string built =
        std::string(std::getenv("KV_BINARY_DIR")) + "/help/Aide Korvel Tessaro.chm";
    ASSERT_TRUE(std::filesystem::copy_file(built, tree_.Path("Aide Korvel Tessaro.chm")));
    // Clearing drops the message of the first attempt, so the next check speaks for the second
    // call alone.
    dialogs_.Clear();
    vireo::OpenHelpFile();
    EXPECT_TRUE(dialogs_.Messages().empty());
#ifdef _WIN32
    // The system's help viewer shows its window in this process.
    HWND viewer = FindWindowW(L"HH Parent", nullptr);
    EXPECT_NE(viewer, nullptr) << "the viewer opened";
    // The viewer is closed here so that its window does not stay open for later tests.
    if (viewer != nullptr) {
        SendMessageW(viewer, WM_CLOSE, 0, 0);
    }
#else
    EXPECT_EQ(platform::help::RunningViewersForTests().size(), 1u) << "the viewer opened";
    // The viewer is ended here so that it does not outlive the test.
    platform::help::EndViewersForTests();
#endif
}

TEST_F(NavigationTest, OpeningAVanishedItemNamesIt) {
    tree_.CreateFile("premier/parti.txt");
    // Setting the same folder again makes the list read it anew, which gives the new file a row:
    // row 0 is "..", row 1 parti.txt.
    platform::SetFileListFolder(ids::kLeftList, first_);
    platform::SetControlText(ids::kLeftPath, first_);
    ASSERT_EQ(platform::FileListRowName(ids::kLeftList, 1), "parti.txt");
    platform::SetFileListRowSelected(ids::kLeftList, 1, true);
    // The file goes after its row was selected, so the command acts on a row whose file is gone.
    std::filesystem::remove(tree_.Path("premier/parti.txt"));
    vireo::OpenItem(vireo::kLeftPanel);
    ASSERT_EQ(dialogs_.Messages().size(), 1u);
    EXPECT_EQ(dialogs_.Messages()[0], "Erreur!|Impossible d'ouvrir parti.txt");
    EXPECT_EQ(dialogs_.Requests()[0].icon, platform::MessageIcon::Error);
    EXPECT_EQ(log_.Lines(),
              std::vector<std::string>{"kv.open: open file \"" + first_ +
                                       "parti.txt\": " + platform::ErrorText(ENOENT)});
}

TEST_F(NavigationTest, OpenDoesNothingOnDotDotOrWithoutSelection) {
    vireo::OpenItem(vireo::kLeftPanel);
    // The folder is empty, so row 0, "..", is the only row there is to select. Neither call may
    // open a dialog, not even an error message.
    platform::SetFileListRowSelected(ids::kLeftList, 0, true);
    vireo::OpenItem(vireo::kLeftPanel);
    EXPECT_TRUE(dialogs_.Requests().empty());
}

}  // namespace
