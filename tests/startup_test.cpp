// Start-up: the order of its steps, the chooser, its messages, and the way into the main window.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/ids.h"
#include "app/state.h"
#include "main/startup.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/windows.h"
#include "support/log_capture.h"
#include "support/scripted_dialogs.h"
#include "support/system_errors.h"
#include "support/temp_tree.h"

using platform::DialogKind;
using testing_support::ScriptedDialogs;
using testing_support::TempTree;

namespace {

// Runs each test in a temporary tree, with dialog answers scripted and log lines captured. A test
// queues its answers, and a close request if the main window is to open, before it calls StartUp,
// then looks at the requests, messages, log lines and window left behind.
class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        vireo::ResetProgramState();
        // Saved before the move below, since TearDown goes back to it. The tests expect the
        // profile folder under the tree's root, so the root has to be the working directory before
        // StartUp runs.
        previousDirectory_ = std::filesystem::current_path();
        std::filesystem::current_path(tree_.Root());
        platform::DiscardPendingEvents();
    }
    // Runs before the members are destroyed, so the process has left the tree's root by the time
    // tree_ goes. Events are discarded last, so that whatever closing the window queued does not
    // reach the next test.
    void TearDown() override {
        std::filesystem::current_path(previousDirectory_);
        // Undoes the override that two of the tests set; it is not held in the fixture and would
        // otherwise carry over to later tests.
        platform::OverrideKnownFolder(platform::KnownFolder::ProgramFiles, std::nullopt);
        platform::CloseWindowById(ids::kMainWindow);
        platform::DiscardPendingEvents();
    }

    // Lets the main window's loop end on its first event.
    static void QueueCloseRequest() {
        // Has to be queued before StartUp, which runs the window's loop itself and gives the test
        // no chance to post anything later.
        platform::Event close;
        close.kind = platform::EventKind::CloseRequest;
        close.window = ids::kMainWindow;
        platform::PostEvent(close);
    }

    TempTree tree_;
    std::filesystem::path previousDirectory_;
    ScriptedDialogs dialogs_;
    testing_support::LogCapture log_;
};

TEST_F(StartUpTest, CancellingTheChooserEndsSilently) {
    dialogs_.AnswerText("");
    vireo::StartUp();
    // Fatal, because front() on an empty list is undefined. A count of one also shows that no
    // message box came before or after the chooser.
    ASSERT_EQ(dialogs_.Requests().size(), 1u);
    const auto& chooser = dialogs_.Requests().front();
    EXPECT_EQ(chooser.kind, DialogKind::OpenFileChooser);
    EXPECT_EQ(chooser.title, "Sélectionnez le profil de sauvegarde");
    EXPECT_EQ(chooser.pattern, "*.ini");
    EXPECT_EQ(chooser.startFolder, tree_.Path("Korvel Data/Quenlid/"));
    EXPECT_FALSE(platform::IsWindowOpen(ids::kMainWindow));
}

// The run ends at the chooser without a profile, so none of these values may depend on one being
// loaded.
TEST_F(StartUpTest, PreparesSharedValuesBeforeTheChooser) {
    dialogs_.AnswerText("");
    vireo::StartUp();
    EXPECT_NE(vireo::FolderNameFont, 0);
    EXPECT_EQ(vireo::ProfileFolder, tree_.Path("Korvel Data/Quenlid/"));
    EXPECT_EQ(vireo::ActivePanel, vireo::kLeftPanel);
    // The pictures are decoded even when the choice is then cancelled.
    EXPECT_NE(vireo::IconSet[ids::kImgEmblem], 0);
}

// The test does not create the file it names. Start-up answers with one warning, one log line and
// no window, where a cancelled chooser gives no message at all.
TEST_F(StartUpTest, APathThatDoesNotExistIsReportedAndEnds) {
    dialogs_.AnswerText(tree_.Path("Korvel Data/Quenlid/inconnu.ini"));
    vireo::StartUp();
    ASSERT_EQ(dialogs_.Messages().size(), 1u);
    EXPECT_EQ(dialogs_.Messages()[0], "Tessaro Explorer|Aucun profil chargé !");
    EXPECT_EQ(dialogs_.Requests().back().icon, platform::MessageIcon::Warning);
    EXPECT_FALSE(platform::IsWindowOpen(ids::kMainWindow));
    EXPECT_EQ(log_.Lines(),
              std::vector<std::string>{"kv.startup: find the chosen profile \"" +
                                       tree_.Path("Korvel Data/Quenlid/inconnu.ini") + "\": " +
                                       platform::ErrorText(testing_support::kErrorNoSuchPath)});
}

// A missing programs folder does not end start-up: once the error is answered with OK, the chooser
// still follows as the second request.
TEST_F(StartUpTest, MissingProgramFilesIsReportedBeforeTheChooser) {
    platform::OverrideKnownFolder(platform::KnownFolder::ProgramFiles, tree_.Path("absent/"));
    dialogs_.AnswerButton(platform::kAnswerOk);
    dialogs_.AnswerText("");
    vireo::StartUp();
    ASSERT_EQ(dialogs_.Requests().size(), 2u);
    const auto& message = dialogs_.Requests()[0];
    EXPECT_EQ(message.kind, DialogKind::MessageBox);
    EXPECT_EQ(message.title, "Système");
    EXPECT_EQ(message.text, tree_.Path("absent/") + "\nRépertoire des programmes non trouvé !");
    EXPECT_EQ(message.icon, platform::MessageIcon::Error);
    EXPECT_EQ(dialogs_.Requests()[1].kind, DialogKind::OpenFileChooser);
    EXPECT_EQ(log_.Lines(), std::vector<std::string>{
                                "kv.startup: find the programs folder \"" + tree_.Path("absent/") +
                                "\": " + platform::ErrorText(testing_support::kErrorNoSuchFile)});
}

TEST_F(StartUpTest, AnEmptyProgramFilesPathIsMissingToo) {
    platform::OverrideKnownFolder(platform::KnownFolder::ProgramFiles, "");
    dialogs_.AnswerButton(platform::kAnswerOk);
    dialogs_.AnswerText("");
    vireo::StartUp();
    ASSERT_FALSE(dialogs_.Messages().empty());
    // Title and text are joined by a bar, and the text is the path, a newline and the sentence.
    // With no path, the newline comes straight after the bar.
    EXPECT_EQ(dialogs_.Messages()[0], "Système|\nRépertoire des programmes non trouvé !");
    EXPECT_EQ(log_.Lines(),
              std::vector<std::string>{"kv.startup: find the programs folder \"\": " +
                                       platform::ErrorText(testing_support::kErrorNoSuchPath)});
}

TEST_F(StartUpTest, ALoadedProfileOpensTheMainWindowOnItsBackupFolder) {
    const std::string backup = tree_.CreateDir("sauvegardes");
    tree_.CreateFile("sauvegardes/a.txt");
    // The first line is the profile's name, the second its backup folder. The name keeps its
    // blanks: the title's prefix ends in one space and the name begins with two, so three follow
    // the colon.
    const std::string profile =
        tree_.CreateFile("Korvel Data/Quenlid/p.ini", "  Mon profil \n" + backup + "\n");
    dialogs_.AnswerText(profile);
    QueueCloseRequest();
    vireo::StartUp();
    EXPECT_TRUE(dialogs_.Messages().empty());
    // The close request ends the loop but leaves the window open, so its title can still be read
    // here; TearDown closes it.
    ASSERT_TRUE(platform::IsWindowOpen(ids::kMainWindow));
    EXPECT_EQ(platform::WindowTitle(ids::kMainWindow),
              "Korvel Vireo - Profil chargé :   Mon profil ");
    EXPECT_EQ(vireo::Profile.BackupFolder, backup);
}

TEST_F(StartUpTest, AProfileThatCannotBeReadStillOpensTheWindowEmpty) {
    // A folder passes the check that stops a missing path, but cannot be read as a profile file.
    // The window then opens with no name after the prefix and no backup folder.
    const std::string folderNamedIni = tree_.CreateDir("Korvel Data/Quenlid/dossier.ini");
    dialogs_.AnswerText(folderNamedIni);
    QueueCloseRequest();
    vireo::StartUp();
    ASSERT_TRUE(platform::IsWindowOpen(ids::kMainWindow));
    EXPECT_EQ(platform::WindowTitle(ids::kMainWindow), "Korvel Vireo - Profil chargé : ");
    EXPECT_TRUE(vireo::Profile.BackupFolder.empty());
    EXPECT_TRUE(log_.Lines().empty()) << "no message, so nothing to explain";
}

}  // namespace
