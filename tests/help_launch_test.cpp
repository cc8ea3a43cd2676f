// The help viewer started as the explorer starts it: a program of its own, whose answer the
// explorer waits for, and whose faults stay in its own process.
#include <gtest/gtest.h>
#include <signal.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "help_test_files.h"
#include "platform/events.h"
#include "platform/help/viewer_launch_for_tests.h"
#include "platform/qt/registry.h"
#include "platform/shell.h"
#include "platform/windows.h"
#include "support/temp_tree.h"

namespace {

using help_testing::BuiltHelpBytes;
using help_testing::BuiltHelpFile;
using namespace std::chrono_literals;

constexpr int kMainWindow = 0;

QString ViewerProgram() {
    return qEnvironmentVariable("KV_BINARY_DIR") + QStringLiteral("/korvel-vireo-help");
}

std::string ContentOf(const QByteArray& bytes) {
    return bytes.toStdString();
}

// 'R' running, 'S' sleeping, 'Z' ended but not yet collected; 0 when there is no such process.
char ProcessState(pid_t id) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(id));
    if (!stat.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QByteArray line = stat.readAll();
    const qsizetype end = line.lastIndexOf(')');
    return end < 0 || end + 2 >= line.size() ? 0 : line[end + 2];
}

// Arguments as `printf '%s\0' "$@"` writes them.
std::string NulEnded(const std::vector<std::string>& arguments) {
    std::string written;
    for (const std::string& argument : arguments) {
        written += argument + '\0';
    }
    return written;
}

bool IsRunning(pid_t id) {
    const char state = ProcessState(id);
    return state != 0 && state != 'Z';
}

class HelpLaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::is_regular_file(BuiltHelpFile())) << BuiltHelpFile();
        platform::DiscardPendingEvents();
    }
    void TearDown() override {
        platform::help::EndViewersForTests();
        platform::help::SetViewerProgramForTests("", {});
        if (platform::IsWindowOpen(kMainWindow)) {
            platform::CloseWindowById(kMainWindow);
        }
    }

    // A stand-in viewer: a shell script that the explorer runs as it would run the viewer.
    void UseFakeViewer(const std::string& script, std::chrono::milliseconds bound = 10s) {
        const std::string path =
            tree_.CreateFile("faux-viewer", "#!/bin/sh\ncd '" + tree_.Root() + "'\n" + script);
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        platform::help::SetViewerProgramForTests(path, bound);
    }

    testing_support::TempTree tree_;
};

TEST_F(HelpLaunchTest, AGoodFileOpensAndItsViewerLivesOn) {
    EXPECT_TRUE(platform::ShowHelpViewer(BuiltHelpFile()));
    const std::vector<pid_t> viewers = platform::help::RunningViewersForTests();
    ASSERT_EQ(viewers.size(), 1u);
    EXPECT_TRUE(IsRunning(viewers.front()));
    // It is no window of the program's and reports nothing to it.
    EXPECT_FALSE(platform::HasPendingEvents());
}

TEST_F(HelpLaunchTest, AskingAgainForTheSameFileAsksTheSameViewer) {
    ASSERT_TRUE(platform::ShowHelpViewer(BuiltHelpFile()));
    const std::vector<pid_t> first = platform::help::RunningViewersForTests();
    const std::string link = tree_.Path("lien.chm");
    std::filesystem::create_symlink(BuiltHelpFile(), link);

    EXPECT_TRUE(platform::ShowHelpViewer(BuiltHelpFile()));
    EXPECT_TRUE(platform::ShowHelpViewer(link));
    EXPECT_EQ(platform::help::RunningViewersForTests(), first);

    // Another file is another viewer.
    const std::string copy = tree_.CreateFile("copie.chm", ContentOf(BuiltHelpBytes()));
    EXPECT_TRUE(platform::ShowHelpViewer(copy));
    EXPECT_EQ(platform::help::RunningViewersForTests().size(), 2u);
}

TEST_F(HelpLaunchTest, AFileNamedByBytesThatAreNotUtf8Opens) {
    const std::string path =
        tree_.CreateFile("Aide Korvel Tessaro \xe9t\xe9.chm", ContentOf(BuiltHelpBytes()));
    EXPECT_TRUE(platform::ShowHelpViewer(path));
    EXPECT_EQ(platform::help::RunningViewersForTests().size(), 1u);
}

TEST_F(HelpLaunchTest, AViewerThatCrashesLaterTouchesNothingAndIsReplaced) {
    ASSERT_TRUE(platform::ShowHelpViewer(BuiltHelpFile()));
    const pid_t first = platform::help::RunningViewersForTests().front();
    ASSERT_EQ(kill(first, SIGKILL), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !IsRunning(first); }, 10000));

    EXPECT_TRUE(platform::ShowHelpViewer(BuiltHelpFile()));
    const std::vector<pid_t> viewers = platform::help::RunningViewersForTests();
    ASSERT_EQ(viewers.size(), 1u);
    EXPECT_NE(viewers.front(), first);
}

// A viewer that ends is collected while the explorer runs its event loop, not at the next
// request for help: no zombie lingers meanwhile.
TEST_F(HelpLaunchTest, AViewerThatEndsIsCollectedAtOnce) {
    ASSERT_TRUE(platform::ShowHelpViewer(BuiltHelpFile()));
    const pid_t viewer = platform::help::RunningViewersForTests().front();
    ASSERT_EQ(kill(viewer, SIGTERM), 0);

    EXPECT_TRUE(QTest::qWaitFor([&] { return ProcessState(viewer) == 0; }, 10000))
        << "state " << ProcessState(viewer);
}

class HelpLaunchRefusal : public HelpLaunchTest,
                          public ::testing::WithParamInterface<help_testing::UnreadableFile> {};

TEST_P(HelpLaunchRefusal, ReturnsFalseAndLeavesNoViewer) {
    ASSERT_FALSE(GetParam().content.isEmpty() && std::string(GetParam().name) != "Empty");
    const std::string path =
        tree_.CreateFile("Aide Korvel Tessaro.chm", ContentOf(GetParam().content));
    EXPECT_FALSE(platform::ShowHelpViewer(path));
    EXPECT_TRUE(platform::help::RunningViewersForTests().empty());
    // The explorer goes on: a good file still opens.
    EXPECT_TRUE(platform::ShowHelpViewer(BuiltHelpFile()));
}

std::vector<help_testing::UnreadableFile> RefusedFiles() {
    std::vector<help_testing::UnreadableFile> files = help_testing::UnreadableHelpFiles();
    files.push_back({"CrashesTheReader", help_testing::HelpFileThatCrashesTheReader()});
    return files;
}

INSTANTIATE_TEST_SUITE_P(Files, HelpLaunchRefusal, ::testing::ValuesIn(RefusedFiles()),
                         [](const auto& info) { return std::string(info.param.name); });

// The refusal above comes from the reader's crash, not from a check that spares it.
TEST_F(HelpLaunchTest, TheDamagedFileReallyCrashesTheViewer) {
    const std::string path =
        tree_.CreateFile("abime.chm", ContentOf(help_testing::HelpFileThatCrashesTheReader()));
    QProcess viewer;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The address sanitizer would report the signal and exit instead of dying of it.
    environment.insert(
        QStringLiteral("ASAN_OPTIONS"),
        environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":handle_sigfpe=0"));
    viewer.setProcessEnvironment(environment);
    viewer.start(ViewerProgram(), {QStringLiteral("--"), QFile::decodeName(path.c_str())});
    ASSERT_TRUE(viewer.waitForFinished(30000));
    EXPECT_EQ(viewer.exitStatus(), QProcess::CrashExit);
}

TEST_F(HelpLaunchTest, ReturnsFalseForAMissingFileOrAFolder) {
    EXPECT_FALSE(platform::ShowHelpViewer(tree_.Path("Aide Korvel Tessaro.chm")));
    EXPECT_FALSE(platform::ShowHelpViewer(tree_.CreateDir("Aide.chm")));
    EXPECT_FALSE(platform::ShowHelpViewer(""));
    EXPECT_TRUE(platform::help::RunningViewersForTests().empty());
}

TEST_F(HelpLaunchTest, ReturnsFalseWhenTheViewerCannotBeStarted) {
    platform::help::SetViewerProgramForTests(tree_.Path("absent/korvel-vireo-help"), 10s);
    EXPECT_FALSE(platform::ShowHelpViewer(BuiltHelpFile()));
    EXPECT_TRUE(platform::help::RunningViewersForTests().empty());
}

struct SilentViewer {
    const char* name;
    std::string script;
};

class HelpLaunchSilence : public HelpLaunchTest,
                          public ::testing::WithParamInterface<SilentViewer> {};

// A viewer that exits, answers nonsense or hangs is ended, so that no window appears after the
// explorer has said the help could not be opened; the explorer's windows kept running meanwhile.
TEST_P(HelpLaunchSilence, ReturnsFalseAndEndsTheViewer) {
    UseFakeViewer("echo $$ >pid\n" + GetParam().script, 300ms);
    bool timerRan = false;
    QTimer::singleShot(0, [&] { timerRan = true; });

    EXPECT_FALSE(platform::ShowHelpViewer(BuiltHelpFile()));
    EXPECT_TRUE(timerRan);
    EXPECT_TRUE(platform::help::RunningViewersForTests().empty());
    const pid_t id = std::atoi(tree_.Read("pid").c_str());
    ASSERT_GT(id, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !IsRunning(id); }, 10000));
}

INSTANTIATE_TEST_SUITE_P(
    Viewers, HelpLaunchSilence,
    ::testing::Values(SilentViewer{"ExitsAtOnce", "exit 0\n"},
                      SilentViewer{"AnswersNonsense", "echo ouvert >&3\nexec sleep 600\n"},
                      SilentViewer{"AnswersHalfALine", "printf shown >&3\nexec sleep 600\n"},
                      SilentViewer{"NeverAnswers", "exec sleep 600\n"}),
    [](const ::testing::TestParamInfo<SilentViewer>& info) { return info.param.name; });

// The path travels as one argument of its own, read by no shell and no option parser, and the
// viewer gets the main window's frame to open over.
TEST_F(HelpLaunchTest, TheViewerGetsTheFileAsOneArgumentAndTheMainWindowFrame) {
    UseFakeViewer("printf '%s\\0' \"$@\" >arguments\necho shown >&3\n");
    const std::string path =
        tree_.CreateFile("Aide caf\xe9 $(touch piege) `touch piege` 'x' \"y\"; -- --over.chm");

    ASSERT_TRUE(platform::ShowHelpViewer(path));
    EXPECT_EQ(tree_.Read("arguments"), NulEnded({"--channel", "3", "--", path}));

    ASSERT_EQ(
        platform::OpenWindow(kMainWindow, 400, 300, "Principale", platform::kWindowSystemMenu),
        kMainWindow);
    const QRect frame = platform::detail::WindowWidget(kMainWindow)->frameGeometry();
    ASSERT_TRUE(platform::ShowHelpViewer(path));
    const QByteArray over = QStringLiteral("%1,%2,%3,%4")
                                .arg(frame.x())
                                .arg(frame.y())
                                .arg(frame.width())
                                .arg(frame.height())
                                .toUtf8();
    EXPECT_EQ(tree_.Read("arguments"),
              NulEnded({"--channel", "3", "--over", over.toStdString(), "--", path}));
    EXPECT_FALSE(tree_.Exists("piege"));
}

}  // namespace
