// The desktop shell services against a private desktop: recording default applications, a
// recording file manager on a private session bus, a private icon theme.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QUrl>
#include <QWidget>

#include "platform/events.h"
#include "platform/images.h"
#include "platform/qt/registry.h"
#include "platform/shell.h"
#include "platform/shell/linux/file_manager_bus.h"
#include "platform/toolkit.h"
#include "platform/windows.h"
#include "shell_fake_file_manager.h"
#include "shell_sandbox.h"
#include "support/temp_tree.h"

namespace {

using shell_fakes::FakeFileManager;
using shell_fakes::FileManagerRequest;
using shell_fakes::StoppedFileManager;
using shell_sandbox::Launch;
using shell_sandbox::WaitForLaunch;

// An upper bound in milliseconds: a wait ends as soon as its condition holds.
constexpr int kWindowWaitMs = 10000;

// Paths as the platform takes them, and as Qt and the sandbox's records show them.
QString Q(const std::string& path) {
    // Decodes UTF-8, so bytes that are not valid UTF-8 turn into U+FFFD and cannot be recovered.
    // Tests on such names compare QByteArray values instead.
    return QString::fromStdString(path);
}

// Stops at one character so that "/" stays itself; "/tmp/a//" becomes "/tmp/a".
QString WithoutTrailingSlash(QString path) {
    while (path.size() > 1 && path.endsWith('/')) {
        path.chop(1);
    }
    return path;
}

QString FileUri(const std::string& path) {
    return QUrl::fromLocalFile(WithoutTrailingSlash(Q(path))).toString(QUrl::FullyEncoded);
}

// Recognises the window by its object name and counts it only while visible, so one that is closed
// but not yet deleted is not found.
QWidget* PropertiesWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("kvShellProperties") && widget->isVisible()) {
            return widget;
        }
    }
    return nullptr;
}

int PropertiesWindowCount() {
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        count += widget->objectName() == QLatin1String("kvShellProperties") && widget->isVisible();
    }
    return count;
}

// The request is made without waiting: its window follows from the event loop.
QWidget* WaitForPropertiesWindow() {
    // The wait tells only whether a window appeared, so the pointer is looked up again afterwards.
    // Null means that none came in time.
    if (!QTest::qWaitFor([] { return PropertiesWindow() != nullptr; }, kWindowWaitMs)) {
        return nullptr;
    }
    return PropertiesWindow();
}

// Until every request made without waiting has its outcome.
bool WaitUntilSettled() {
    // qWaitFor keeps the event loop running, which lets the replies be handled while this waits.
    return QTest::qWaitFor([] { return platform::shell::FileManagerRequestsInFlight() == 0; },
                           kWindowWaitMs);
}

// The row is the object name of a label. A missing one yields a text that no expectation matches,
// so the test fails with a readable message and not on a null pointer.
QString ValueOf(QWidget* window, const char* row) {
    auto* label = window->findChild<QLabel*>(QLatin1String(row));
    return label == nullptr ? QStringLiteral("<no row>") : label->text();
}

// Makes a check independent of the separator used between thousands: "1,5 Ko (1 536 octets)" gives
// "151536", which is why the caller looks only at the end.
QString DigitsOf(const QString& text) {
    QString digits;
    for (QChar c : text) {
        if (c.isDigit()) {
            digits += c;
        }
    }
    return digits;
}

// Closing only hides a window at first; the guard turns null once it is deleted. Giving up after a
// failed wait also ends the loop for a window that refuses to close, which would otherwise be
// found again forever.
void CloseAllPropertiesWindows() {
    while (QWidget* window = PropertiesWindow()) {
        QPointer<QWidget> guard(window);
        window->close();
        if (!QTest::qWaitFor([&] { return guard.isNull(); }, kWindowWaitMs)) {
            ADD_FAILURE() << "a properties window stayed open";
            return;
        }
    }
}

// Gives each test its own file tree, an empty launch log and an empty event queue, and leaves no
// properties window for the next one.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        shell_sandbox::ForgetLaunches();
        platform::DiscardPendingEvents();
    }
    void TearDown() override {
        // Comes before the closing: a request still in flight could open its window after the
        // others were closed.
        EXPECT_TRUE(WaitUntilSettled());
        CloseAllPropertiesWindows();
    }

    testing_support::TempTree tree_;
};

// ---- Opening files --------------------------------------------------------------------------

TEST_F(ShellTest, OpenFileStartsTheDefaultApplicationOnThatFile) {
    // The space, the apostrophe and the accent show that the path arrives as one argument, neither
    // split nor quoted.
    const std::string path = tree_.CreateFile("Notes d'été.txt", "bonjour\n");
    ASSERT_TRUE(platform::ShellOpenFile(path));
    EXPECT_TRUE(WaitForLaunch({"text", Q(path)}));
}

TEST_F(ShellTest, OpenFileFailsWhenTheItemIsGoneOrHasNoHandler) {
    const std::string deleted = tree_.CreateFile("parti.txt");
    ASSERT_TRUE(QFile::remove(Q(deleted)));
    // The length is given because the content starts with a zero byte; without it the string would
    // end there and the file would be empty.
    const std::string binary =
        tree_.CreateFile("données.kvbin", std::string("\x00\x01\x02\xff", 4));
    struct Case {
        const char* what;
        std::string path;
    };
    const Case cases[] = {
        {"deleted meanwhile", deleted},
        {"never existed", tree_.Path("absent.txt")},
        {"empty path", std::string()},
        {"no application for its type", binary},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(platform::ShellOpenFile(c.path)) << c.what;
    }
}

// ---- Exploring folders ----------------------------------------------------------------------

TEST_F(ShellTest, ExploreFolderAsksTheFileManagerWithTheFolderUri) {
    FakeFileManager fileManager;
    ASSERT_TRUE(fileManager.IsOnBus());
    const std::string folder = tree_.CreateDir("Mes données");
    ASSERT_TRUE(platform::ShellExploreFolder(folder));
    // The request can be compared right after the call, since exploring waits for the file
    // manager's reply. The URI has no trailing slash and the startup id is empty.
    const std::vector<FileManagerRequest> expected{{"ShowFolders", {FileUri(folder)}, QString()}};
    EXPECT_EQ(fileManager.Requests(), expected);
}

// No fake is alive here and the private bus has no services to activate, so nobody owns the file
// manager's name and the folder's default application has to serve.
TEST_F(ShellTest, ExploreFolderUsesTheFolderHandlerWithoutAFileManager) {
    const std::string folder = tree_.CreateDir("Sauvegardes");
    ASSERT_TRUE(platform::ShellExploreFolder(folder));
    EXPECT_TRUE(WaitForLaunch({"folder", WithoutTrailingSlash(Q(folder))}));
}

TEST_F(ShellTest, ExploreFolderUsesTheFolderHandlerWhenTheFileManagerRefuses) {
    FakeFileManager fileManager;
    ASSERT_TRUE(fileManager.IsOnBus());
    fileManager.FailRequests();
    const std::string folder = tree_.CreateDir("Refusé");
    ASSERT_TRUE(platform::ShellExploreFolder(folder));
    // Exactly one request shows that the file manager was asked first and not asked again after
    // its refusal.
    EXPECT_EQ(fileManager.Requests().size(), 1u);
    EXPECT_TRUE(WaitForLaunch({"folder", WithoutTrailingSlash(Q(folder))}));
}

TEST_F(ShellTest, ExploreFolderFailsForWhatIsNotAnExistingFolder) {
    FakeFileManager fileManager;
    const std::string deleted = tree_.CreateDir("supprimé");
    ASSERT_TRUE(QDir(Q(deleted)).removeRecursively());
    const std::string file = tree_.CreateFile("fichier.txt");
    EXPECT_FALSE(platform::ShellExploreFolder(deleted));
    EXPECT_FALSE(platform::ShellExploreFolder(file));
    EXPECT_FALSE(platform::ShellExploreFolder(std::string()));
    // The file manager is present but hears nothing: the path is checked before any request goes
    // out.
    EXPECT_TRUE(fileManager.Requests().empty());
}

TEST_F(ShellTest, ItemsReachTheDesktopByTheirBytes) {
    // Both show as "caf\uFFFD"; only the bytes tell which one was asked for.
    const std::string latin1 = tree_.CreateDir("caf\xE9");
    // This twin really bears the name that the first folder shows after a lossy decoding. A path
    // that went through QString would open the twin and still report success.
    tree_.CreateDir("caf\xEF\xBF\xBD");
    const std::string file = tree_.CreateFile("lettre \xE9t\xE9.txt", "lettre\n");
    tree_.CreateFile("lettre \xEF\xBF\xBDt\xEF\xBF\xBD.txt", "autre\n");
    {
        FakeFileManager fileManager;
        ASSERT_TRUE(fileManager.IsOnBus());
        ASSERT_TRUE(platform::ShellExploreFolder(latin1));
        // Built from the raw bytes, so \xE9 becomes %E9 while "/" stays as it is. The last
        // character is dropped because the folder's path ends in a separator, which the URI does
        // not have.
        const QString uri =
            QStringLiteral("file://") +
            QByteArray::fromStdString(latin1.substr(0, latin1.size() - 1)).toPercentEncoding("/");
        const std::vector<FileManagerRequest> expected{{"ShowFolders", {uri}, QString()}};
        EXPECT_EQ(fileManager.Requests(), expected);
    }
    ASSERT_TRUE(platform::ShellOpenFile(file));
    EXPECT_TRUE(shell_sandbox::WaitForRawLaunch({"text", QByteArray::fromStdString(file)}));
}

// ---- Properties -----------------------------------------------------------------------------

TEST_F(ShellTest, PropertiesGoToTheFileManagerWhenItAnswers) {
    FakeFileManager fileManager;
    ASSERT_TRUE(fileManager.IsOnBus());
    const std::string path = tree_.CreateFile("rapport.txt");
    platform::ShellShowProperties(path);
    // The request is sent without waiting, so its outcome has to be awaited before the record and
    // the absence of a window mean anything.
    ASSERT_TRUE(WaitUntilSettled());
    const std::vector<FileManagerRequest> expected{
        {"ShowItemProperties", {FileUri(path)}, QString()}};
    EXPECT_EQ(fileManager.Requests(), expected);
    EXPECT_EQ(PropertiesWindow(), nullptr);
}

// A file manager that takes its time over the request keeps it: the window goes on answering
// meanwhile and no second properties window follows, whatever it finally says, unless it
// says no.
TEST_F(ShellTest, PropertiesNeverWaitForASlowFileManager) {
    // Both rounds are the same up to the answer: taken must leave no window, refused must open
    // exactly one.
    for (const bool refuse : {false, true}) {
        FakeFileManager fileManager;
        ASSERT_TRUE(fileManager.IsOnBus());
        // Must come before the request, or the answer would go out at once and there would be no
        // slow phase to look at.
        fileManager.HoldAnswers();
        const std::string path = tree_.CreateFile("lent.txt");
        platform::ShellShowProperties(path);
        // Stands for a user's action during the wait. It has to come out of the event queue while
        // the answer is still held back; a blocking call would keep it from arriving.
        platform::Event click;
        click.kind = platform::EventKind::MenuEvent;
        click.source = 21;
        platform::PostEvent(click);
        EXPECT_EQ(platform::WaitForEventFor(kWindowWaitMs), platform::EventKind::MenuEvent);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return fileManager.Requests().size() == 1; }, kWindowWaitMs));
        // With the request recorded but unanswered, it must count as in flight and must not have
        // opened a window yet.
        EXPECT_EQ(platform::shell::FileManagerRequestsInFlight(), 1);
        EXPECT_EQ(PropertiesWindow(), nullptr);
        fileManager.AnswerHeld(refuse);
        ASSERT_TRUE(WaitUntilSettled());
        EXPECT_EQ(PropertiesWindowCount(), refuse ? 1 : 0) << (refuse ? "refused" : "taken");
        // The next round counts windows again, so the one opened by a refusal must be gone; the
        // refusing round comes last, but the order of the two values can then be changed freely.
        CloseAllPropertiesWindows();
    }
}

TEST_F(ShellTest, PropertiesShowTheOwnWindowOnceWhenTheFileManagerRefuses) {
    FakeFileManager fileManager;
    ASSERT_TRUE(fileManager.IsOnBus());
    fileManager.FailRequests();
    platform::ShellShowProperties(tree_.CreateFile("refusé.txt"));
    ASSERT_TRUE(WaitUntilSettled());
    EXPECT_EQ(fileManager.Requests().size(), 1u);
    // Together with the single request, this shows that one refusal leads to one window, with no
    // second try adding another.
    EXPECT_EQ(PropertiesWindowCount(), 1);
}

// A file manager that does not answer within the bound is never handed the request, so the
// program's own window is the only one, even if it wakes up later.
TEST_F(ShellTest, PropertiesShowTheOwnWindowWhenTheFileManagerDoesNotAnswer) {
    StoppedFileManager fileManager;
    ASSERT_TRUE(fileManager.IsStoppedOnBus());
    platform::ShellShowProperties(tree_.CreateFile("sans réponse.txt"));
    // Checked before the event loop runs again: the call has returned without a window, so it did
    // not sit out the time limit itself.
    EXPECT_EQ(PropertiesWindow(), nullptr);
    EXPECT_NE(WaitForPropertiesWindow(), nullptr);
    // The window may appear before the request's outcome is final, so the count is taken only when
    // nothing is left that could open a second one.
    ASSERT_TRUE(WaitUntilSettled());
    EXPECT_EQ(PropertiesWindowCount(), 1);
}

TEST_F(ShellTest, PropertiesOfAFileShowTheOwnWindowWithoutAFileManager) {
    // 1536 bytes are 1.5 times 1024, so the size row must show both the rounded "1,5 Ko" and the
    // exact number.
    const std::string path = tree_.CreateFile("rapport.txt", std::string(1536, 'a'));
    {
        // setFileTime needs an open file, and the block closes it before the properties are read.
        // The permissions set afterwards do not touch the modification time.
        QFile file(Q(path));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // A date without a zone is local time, as is the text in the window, so the expected hour
        // holds in any time zone.
        ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2024, 7, 13), QTime(14, 5, 32)),
                                     QFileDevice::FileModificationTime));
    }
    // Amounts to mode 0644, shown as "rw-r--r--".
    QFile::setPermissions(Q(path), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                       QFile::ReadUser | QFile::WriteUser | QFile::ReadOther);
    platform::ShellShowProperties(path);
    QWidget* window = WaitForPropertiesWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Propriétés de rapport.txt");
    EXPECT_EQ(ValueOf(window, "name"), "rapport.txt");
    EXPECT_TRUE(ValueOf(window, "kind").startsWith("Fichier ("))
        << ValueOf(window, "kind").toStdString();
    EXPECT_EQ(ValueOf(window, "location"), WithoutTrailingSlash(Q(tree_.Root())));
    const QString size = ValueOf(window, "size");
    EXPECT_TRUE(size.startsWith("1,5 Ko")) << size.toStdString();
    EXPECT_TRUE(DigitsOf(size).endsWith("1536")) << size.toStdString();
    EXPECT_TRUE(size.endsWith("octets)")) << size.toStdString();
    EXPECT_EQ(ValueOf(window, "modified"), "samedi 13 juillet 2024 à 14:05:32");
    EXPECT_TRUE(ValueOf(window, "permissions").startsWith("rw-r--r-- (propriétaire : "))
        << ValueOf(window, "permissions").toStdString();
}

TEST_F(ShellTest, PropertiesOfAFolderCountItsWholeContent) {
    const std::string folder = tree_.CreateDir("Photos");
    tree_.CreateFile("Photos/a.jpg", std::string(100, 'a'));
    tree_.CreateFile("Photos/Vacances/b.jpg", std::string(23, 'b'));
    tree_.CreateFile("Photos/Vacances/.cachée", std::string(2, 'c'));
    // Makes a cycle, as the tree's root contains Photos again; a count that followed links would
    // not end by itself.
    QFile::link(Q(tree_.Root()), Q(tree_.Path("Photos/Vacances/retour")));
    platform::ShellShowProperties(folder);
    QWidget* window = WaitForPropertiesWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(ValueOf(window, "name"), "Photos");
    EXPECT_EQ(ValueOf(window, "kind"), "Dossier");
    // The link back to the tree's root is counted once and never walked into.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return ValueOf(window, "contents") == "4 fichiers, 1 dossier"; }, kWindowWaitMs))
        << ValueOf(window, "contents").toStdString();
    // Read only once the contents row has reached its final text. The sum is 100 + 23 + 2 = 125,
    // with nothing added for the link; the four files are the two pictures, the hidden file and
    // the link.
    EXPECT_EQ(ValueOf(window, "size"), "125 octets");
}

TEST_F(ShellTest, PropertiesOfTheParentRowShowThePanelFolderItself) {
    tree_.CreateDir("Parent/Enfant");
    // The path ends in "..", yet the window must name the folder it leads to. Parent holds only
    // Enfant, hence no file and one folder.
    platform::ShellShowProperties(tree_.Path("Parent/Enfant/.."));
    QWidget* window = WaitForPropertiesWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(ValueOf(window, "name"), "Parent");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return ValueOf(window, "contents") == "0 fichier, 1 dossier"; }, kWindowWaitMs))
        << ValueOf(window, "contents").toStdString();
}

TEST_F(ShellTest, PropertiesOfAVanishedItemShowNothing) {
    FakeFileManager fileManager;
    platform::ShellShowProperties(tree_.Path("disparu.txt"));
    EXPECT_EQ(PropertiesWindow(), nullptr);
    // No window and no request: a missing item ends the call before the file manager comes into
    // play.
    EXPECT_TRUE(fileManager.Requests().empty());
}

TEST_F(ShellTest, OwnPropertiesWindowStandsApartFromTheProgramWindows) {
    // The fixture closes properties windows only, so a test that opens window 0 has to close it
    // itself.
    ASSERT_EQ(platform::OpenWindow(0, 300, 200, "Principale", platform::kWindowSystemMenu), 0);
    platform::ShellShowProperties(tree_.CreateDir("Vide"));
    QPointer<QWidget> window = WaitForPropertiesWindow();
    ASSERT_NE(window, nullptr);
    // "Vide" is the text of the contents row for an empty folder here, not the folder's name,
    // though both read the same. Waiting for it lets the count finish before the window is closed.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return ValueOf(window, "contents") == "Vide"; }, kWindowWaitMs));
    window->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, kWindowWaitMs));
    // Lets late toolkit events reach the program's queue first, so that the check below would see
    // an event caused by the closing. The main window must stay open as well.
    platform::ProcessPendingToolkitEvents();
    EXPECT_FALSE(platform::HasPendingEvents());
    EXPECT_TRUE(platform::IsWindowOpen(0));
    platform::CloseWindowById(0);
}

TEST_F(ShellTest, OwnPropertiesWindowOpensOverTheProgramWindow) {
    ASSERT_EQ(platform::OpenWindow(0, 300, 200, "Principale", platform::kWindowSystemMenu), 0);
    QWidget* main = platform::detail::WindowWidget(0);
    // Gives the main window a known place, which the properties window must follow.
    main->move(120, 160);
    platform::ShellShowProperties(tree_.CreateFile("placé.txt"));
    QWidget* window = WaitForPropertiesWindow();
    ASSERT_NE(window, nullptr);
    // Only the centre has to lie within the main window's frame, so the properties window may be
    // the larger of the two.
    EXPECT_TRUE(main->frameGeometry().contains(window->frameGeometry().center()))
        << "properties at " << window->x() << "," << window->y() << ", main window at " << main->x()
        << "," << main->y();
    platform::CloseWindowById(0);
}

TEST_F(ShellTest, ClosingAWindowWhileItsFolderIsStillCountedIsSafe) {
    const std::string folder = tree_.CreateDir("Grand");
    // Two hundred subfolders give the count enough work that it is probably still going on when
    // the window disappears.
    for (int i = 0; i < 200; ++i) {
        tree_.CreateFile("Grand/" + std::to_string(i) + "/f.txt");
    }
    platform::ShellShowProperties(folder);
    QPointer<QWidget> window = WaitForPropertiesWindow();
    ASSERT_NE(window, nullptr);
    // Deletes the window directly, without the detour of closing it, so that it is gone before any
    // further event is handled.
    delete window.data();
    EXPECT_TRUE(window.isNull());
    // Runs whatever the count may have queued for the window that no longer exists; a use of the
    // dead window would show here.
    platform::ProcessPendingToolkitEvents();
}

// ---- Addresses of the About window ----------------------------------------------------------

TEST_F(ShellTest, AddressesReachTheirDefaultHandlerExactly) {
    // The mail address keeps its spaces and its apostrophe. Records are compared character for
    // character, so a handler given "%20" for a space would not match and the wait would run out.
    const Launch cases[] = {
        {"browser", "https://www.korvel.example.com/"},
        {"mail", "mailto:support@korvel.example.com?subject=Besoin d'aide avec Korvel Vireo"},
    };
    for (const Launch& expected : cases) {
        EXPECT_TRUE(platform::OpenAddress(expected.argument.toStdString()))
            << expected.argument.toStdString();
        EXPECT_TRUE(WaitForLaunch(expected)) << expected.argument.toStdString();
    }
}

TEST_F(ShellTest, AnExecutableFileIsStartedAsAProgram) {
    const std::string marker = tree_.Path("started");
    // The script leaves a trace by creating the marker, whose path stands between single quotes
    // and so must not contain one.
    const std::string program =
        tree_.CreateFile("programme.sh", "#!/bin/sh\ntouch '" + marker + "'\n");
    // The execute permission is what sets this file apart from a document; without it the path
    // would be a matter for a default application.
    QFile::setPermissions(Q(program), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(platform::OpenAddress(program));
    // The program runs on its own after OpenAddress returns, so its trace has to be awaited.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(Q(marker)); }, kWindowWaitMs));
}

TEST_F(ShellTest, TextIsNeverRunAsACommandLine) {
    const std::string marker = tree_.Path("pirate");
    // A bare command line, a call of the shell, an unknown scheme and an empty text: none names an
    // existing file or a scheme with a handler, so each must be turned down.
    const std::string cases[] = {
        "touch " + marker,
        "/bin/sh -c 'touch " + marker + "'",
        "kv-unknown-scheme:touch " + marker,
        std::string(),
    };
    for (const std::string& target : cases) {
        EXPECT_FALSE(platform::OpenAddress(target)) << target;
    }
    EXPECT_FALSE(QFile::exists(Q(marker)));
}

TEST_F(ShellTest, AnExistingDocumentGoesToItsDefaultApplication) {
    // A file without execute permission takes the same way as ShellOpenFile: to the application
    // for its type, with its path as the argument.
    const std::string path = tree_.CreateFile("lisez-moi.txt");
    ASSERT_TRUE(platform::OpenAddress(path));
    EXPECT_TRUE(WaitForLaunch({"text", Q(path)}));
}

// ---- Folder icons ---------------------------------------------------------------------------

class FolderIconTest : public ShellTest {
protected:
    void SetUp() override {
        // The override replaces the base version, so the log and the event queue are cleared only
        // through this call.
        ShellTest::SetUp();
        // Replaces the search paths, so that no theme of the real system can supply a picture. The
        // path is the parent of the "kvtest" folder, in which Qt looks for index.theme. Both
        // settings hold for the whole process.
        QIcon::setThemeSearchPaths({shell_sandbox::IconThemeRoot()});
        QIcon::setThemeName("kvtest");
    }
};

TEST_F(FolderIconTest, UserFoldersGetTheirThemePicture) {
    QDir().mkpath(shell_sandbox::DocumentsFolder());
    struct Case {
        const char* what;
        std::string folder;
        unsigned colour;
    };
    const std::string documents = shell_sandbox::DocumentsFolder().toStdString();
    // The first two cases differ only by the trailing separator, which must not keep the folder
    // from being recognised as the user's documents.
    const Case cases[] = {
        {"documents", documents, shell_sandbox::kThemeDocumentsColour},
        {"documents with separator", documents + "/", shell_sandbox::kThemeDocumentsColour},
        {"plain folder", tree_.CreateDir("ordinaire"), shell_sandbox::kThemeFolderColour},
    };
    for (const Case& c : cases) {
        const platform::ImageHandle icon = platform::FolderSmallIcon(c.folder);
        // Zero is the handle for no picture, so the reads below would be pointless after it.
        ASSERT_NE(icon, 0) << c.what;
        EXPECT_EQ(platform::ImageWidth(icon), 16) << c.what;
        EXPECT_EQ(platform::ImageHeight(icon), 16) << c.what;
        // Each theme picture is of one colour throughout, so a single pixel in the middle of the
        // 16 by 16 square tells which one was chosen.
        EXPECT_EQ(platform::ImagePixel(icon, 8, 8), c.colour) << c.what;
    }
}

TEST_F(FolderIconTest, NoPictureForWhatIsNotAFolder) {
    EXPECT_EQ(platform::FolderSmallIcon(tree_.Path("absent")), 0);
    EXPECT_EQ(platform::FolderSmallIcon(tree_.CreateFile("fichier.txt")), 0);
    EXPECT_EQ(platform::FolderSmallIcon(std::string()), 0);
}

}  // namespace

int main(int argc, char** argv) {
    // The outer process gets an exit code of zero or more and ends here without running a test;
    // the inner one gets -1 and goes on. It comes before the toolkit starts, so the outer process
    // never has one when it forks.
    const int sandboxed = shell_sandbox::RunInsideSandbox(argc, argv);
    if (sandboxed >= 0) {
        return sandboxed;
    }
    // The helper process inherits the sandbox's variable, so it passes the check above and gets
    // here. It must branch off before the tests and the toolkit start.
    shell_fakes::RunAsStoppedFileManagerIfAsked(argc, argv);
    // A platform chosen from outside is kept. Qt reads the variable when the application object is
    // created, so the default has to be set before the toolkit starts.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ::testing::InitGoogleTest(&argc, argv);
    // Comes after InitGoogleTest, which has by then taken its own options out of argc and argv.
    platform::InitToolkit(argc, argv);
    // Kept in a variable so that the toolkit is shut down before the result is returned as the
    // exit code.
    const int result = RUN_ALL_TESTS();
    platform::EndToolkit();
    return result;
}
