// The help viewer's window and readers on the help file the build compiles, in the test's own
// process; help_launch_test starts the viewer as the explorer does.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>
#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <vector>

#include "app/settings.h"
#include "help_test_files.h"
#include "platform/help/viewer/chm_archive.h"
#include "platform/help/viewer/chm_system_file.h"
#include "platform/help/viewer/explorer_channel.h"
#include "platform/help/viewer/help_browser.h"
#include "platform/help/viewer/help_contents_view.h"
#include "platform/help/viewer/help_window.h"
#include "platform/help/viewer/viewer_arguments.h"
#include "platform/help/viewer/viewer_protocol.h"
#include "platform/help/viewer/window_placement.h"
#include "support/temp_tree.h"

namespace {

using help_testing::BuiltHelpBytes;
using help_testing::BuiltHelpFile;
using platform::help::ChmArchive;
using platform::help::HelpBrowser;
using platform::help::HelpContentsView;
using platform::help::HelpWindow;

// The build settings, whichever text type they are kept in.
[[maybe_unused]] QString SettingText(const char16_t* text) {
    return QString::fromUtf16(text);
}
// The type of the settings constant picks the overload at compile time, so one of the two can end
// up without a caller. That is why both carry maybe_unused.
[[maybe_unused]] QString SettingText(const char* text) {
    return QString::fromUtf8(text);
}

// Goes through the application's top-level widgets, since OpenViewerWindow leaves no list of what
// it opened. The cast drops other kinds of window, and the visibility test drops viewers already
// closed but still waiting for their deferred deletion. The result is a separate vector, so
// TearDown can close windows while it walks it.
std::vector<HelpWindow*> OpenViewers() {
    std::vector<HelpWindow*> viewers;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* viewer = qobject_cast<HelpWindow*>(widget);
        if (viewer != nullptr && viewer->isVisible()) {
            viewers.push_back(viewer);
        }
    }
    return viewers;
}

// What the viewer program does with the file it is given, short of its event loop.
HelpWindow* OpenViewerWindow(const std::string& path) {
    // A refused file ends here with null, before any widget exists, so a caller that gets null has
    // nothing to clean up.
    std::unique_ptr<ChmArchive> archive = ChmArchive::Open(path);
    if (!archive) {
        return nullptr;
    }
    // The window has no parent and no owning pointer. It frees itself through its delete-on-close
    // attribute, which the first test checks, so whoever opens a viewer here has to see it closed;
    // TearDown does that for the windows a test leaves open.
    auto* window = new HelpWindow(std::move(archive));
    window->show();
    return window;
}

void DestroyClosedWindows() {
    // Closing only posts a deferred deletion, which an event loop would normally carry out. The
    // test bodies run outside such a loop, so the deletions are delivered by hand; the null
    // receiver means for whichever object they are waiting.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Clicks the first link that reads `text`, as the user would.
void ClickLink(HelpBrowser* browser, const QString& text) {
    // The text may also stand in a heading or a sentence before the link. A match counts only if
    // its last character, the one just before the cursor, has an anchor format; otherwise the
    // search resumes after that match, and it ends with a null cursor when the page has no more.
    QTextCursor found = browser->document()->find(text, 0, QTextDocument::FindCaseSensitively);
    while (!found.isNull() && !found.charFormat().isAnchor()) {
        found = browser->document()->find(text, found, QTextDocument::FindCaseSensitively);
    }
    // A fatal failure leaves only this helper, not the calling test. The test then goes on with
    // the page unchanged, and its own checks on the source report the rest.
    ASSERT_FALSE(found.isNull()) << "no link reads " << text.toStdString();
    QTextCursor middle(browser->document());
    // The middle of the match keeps the click away from the link's edges: a match from position 10
    // to 30 is clicked at 20.
    middle.setPosition((found.selectionStart() + found.selectionEnd()) / 2);
    browser->setTextCursor(middle);
    // Scrolling has to come before cursorRect, which answers in viewport coordinates: for a link
    // further down the page the point would otherwise lie outside the viewport that receives the
    // click.
    browser->ensureCursorVisible();
    const QPoint point = browser->cursorRect(middle).center();
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, Qt::NoModifier, point);
}

// Stands in for the desktop's browser and mail program.
class OutsideHandler : public QObject {
    Q_OBJECT

public:
    // In order of arrival, so a test can compare both the addresses and their sequence.
    std::vector<QUrl> opened;

public slots:
    // QDesktopServices calls this by its name, given as the string "Open", through the meta-object
    // system. It therefore has to stay a slot taking one QUrl, and renaming it means changing the
    // strings at the registrations too.
    void Open(const QUrl& url) { opened.push_back(url); }
};

class HelpViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp skips the test body, so a missing help file is reported once
        // with its path rather than as a row of null windows.
        ASSERT_TRUE(std::filesystem::is_regular_file(BuiltHelpFile())) << BuiltHelpFile();
    }
    void TearDown() override {
        // Runs after failed tests as well, so a viewer left open by an early return does not stay
        // on screen, or keep the active window, during the next test.
        for (HelpWindow* viewer : OpenViewers()) {
            viewer->close();
        }
        DestroyClosedWindows();
    }

    // Hands out the browser rather than the window, because most checks are about the page; tests
    // that need the window get it back with browser->window(). A function that returns a value
    // cannot use ASSERT, so a failure comes back as null and the callers assert on it.
    HelpBrowser* OpenBuiltHelp() {
        HelpWindow* window = OpenViewerWindow(BuiltHelpFile());
        EXPECT_NE(window, nullptr);
        return window == nullptr ? nullptr : window->Browser();
    }
};

TEST_F(HelpViewerTest, ShowsTheDefaultTopicInAWindowOfItsOwn) {
    HelpBrowser* browser = OpenBuiltHelp();
    ASSERT_NE(browser, nullptr);
    QWidget* window = browser->window();

    EXPECT_EQ(window->windowTitle(), QStringLiteral("Aide Korvel Tessaro"));
    EXPECT_EQ(browser->source(), QUrl(QStringLiteral("chm:/index.html")));
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral(
        "Korvel Vireo est l'explorateur de sauvegardes de la suite Korvel Tessaro")));
    EXPECT_GE(window->width(), 640);
    EXPECT_GE(window->height(), 480);
    // Without this attribute the windows made by OpenViewerWindow would have no one to delete
    // them.
    EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));
}

TEST_F(HelpViewerTest, LoadsPicturesAndStyleSheetFromTheFile) {
    HelpBrowser* browser = OpenBuiltHelp();
    ASSERT_NE(browser, nullptr);

    // Asking the document takes the route the page's own pictures take: the relative name is
    // resolved against the current page, and the browser is asked if the picture is not already
    // held. The style sheet below is requested from the browser directly.
    const QVariant picture =
        browser->document()->resource(QTextDocument::ImageResource, QUrl("images/fenetre.png"));
    const QImage image = qvariant_cast<QImage>(picture);
    EXPECT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(480, 300));

    const QByteArray css =
        browser->loadResource(QTextDocument::StyleSheetResource, QUrl("style.css")).toByteArray();
    EXPECT_TRUE(css.contains("font-family"));

    // A name the file does not hold has to give an invalid variant, not a valid one around an
    // empty picture.
    EXPECT_FALSE(
        browser->loadResource(QTextDocument::ImageResource, QUrl("images/absent.png")).isValid());
}

TEST_F(HelpViewerTest, FollowsLinksInsideTheFileAndGoesBack) {
    HelpBrowser* browser = OpenBuiltHelp();
    ASSERT_NE(browser, nullptr);

    ClickLink(browser, QStringLiteral("Fichiers et dossiers"));
    EXPECT_EQ(browser->source(), QUrl(QStringLiteral("chm:/fichiers.html")));
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("Glisser-déposer")));
    const QImage drag = qvariant_cast<QImage>(
        browser->document()->resource(QTextDocument::ImageResource, QUrl("images/glisser.png")));
    EXPECT_FALSE(drag.isNull());

    ClickLink(browser, QStringLiteral("Navigation"));
    EXPECT_EQ(browser->source(), QUrl(QStringLiteral("chm:/navigation.html")));
    // A link to a part of another page.
    ClickLink(browser, QStringLiteral("panneau actif"));
    // The part after # stays in the source, so a place within a page is a different history entry
    // from the page itself.
    EXPECT_EQ(browser->source(), QUrl(QStringLiteral("chm:/fenetre.html#actif")));
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("Les modes d'affichage")));

    ASSERT_TRUE(browser->isBackwardAvailable());
    // Three links were followed, so three steps back are needed: from fenetre.html#actif to
    // navigation.html, then fichiers.html, then index.html.
    browser->backward();
    browser->backward();
    browser->backward();
    EXPECT_EQ(browser->source(), QUrl(QStringLiteral("chm:/index.html")));
}

// The pages name the maker's site and support mail as the About window does, from the build
// settings the help file was compiled with.
TEST_F(HelpViewerTest, HandsOutsideLinksToTheDesktopWithoutLeavingThePage) {
    OutsideHandler handler;
    const QUrl website(SettingText(settings::kWebSiteAddress));
    const QString mail = SettingText(settings::kSupportMailAddress);
    ASSERT_TRUE(website.isValid());
    // The scheme comes from the configured address, so the test works whether that is http or
    // https. Registration applies to the whole process and has to be in place before the clicks,
    // or the links would go to the real desktop.
    QDesktopServices::setUrlHandler(website.scheme(), &handler, "Open");
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &handler, "Open");
    HelpBrowser* browser = OpenBuiltHelp();
    ASSERT_NE(browser, nullptr);
    browser->setSource(QUrl(QStringLiteral("chm:/apropos.html")));

    ClickLink(browser, SettingText(settings::kWebSiteLinkText));
    ClickLink(browser, mail);

    // Removed before the checks, so that links clicked in later tests do not end up in this local
    // handler.
    QDesktopServices::unsetUrlHandler(website.scheme());
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    // The comparison covers count and order: one opening per click, the site first and the mail
    // address second, with mailto: in front of the bare address from the settings.
    EXPECT_EQ(handler.opened, (std::vector<QUrl>{website, QUrl(QStringLiteral("mailto:") + mail)}));
    EXPECT_EQ(browser->source(), QUrl(QStringLiteral("chm:/apropos.html")));
    EXPECT_FALSE(browser->toPlainText().contains(QStringLiteral("@KV_")));
}

// The explorer's request to come forward, on the socket it hands the viewer.
class ExplorerChannelTest : public HelpViewerTest {
protected:
    void SetUp() override {
        HelpViewerTest::SetUp();
        int ends[2];
        // A connected pair lets one process play both sides: what is written to one end is read
        // from the other, and closing one end is seen as end of stream at the other. SOCK_CLOEXEC
        // keeps the ends out of any program started meanwhile, which could otherwise hold the
        // connection open.
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
        explorer_ = ends[0];
        viewerEnd_ = ends[1];
    }
    void TearDown() override {
        // A test that closes this end itself sets it to -1. Closing the old number again could hit
        // a descriptor opened since under the same number.
        if (explorer_ >= 0) {
            close(explorer_);
        }
        HelpViewerTest::TearDown();
    }

    // Lets the viewer's loop run until the explorer's end can read `wanted`.
    QByteArray AnswerOf(qsizetype wanted) {
        QByteArray answer;
        // The wait's own result is ignored on purpose: after ten seconds the bytes received so far
        // are returned, and the caller's comparison then shows what was missing.
        [[maybe_unused]] const bool complete = QTest::qWaitFor(
            [&] {
                char buffer[64];
                // The viewer runs in this same thread, so a blocking read would stop the very loop
                // that has to produce the answer. With MSG_DONTWAIT an empty socket gives -1,
                // nothing is added, and qWaitFor processes events before it tries again.
                const ssize_t got = recv(explorer_, buffer, sizeof buffer, MSG_DONTWAIT);
                if (got > 0) {
                    answer.append(buffer, got);
                }
                // Bytes beyond the wanted count are kept if the same read brought them, so an
                // answer sent twice at once fails the caller's equality check.
                return answer.size() >= wanted;
            },
            10000);
        return answer;
    }

    int explorer_ = -1;
    // Each channel test passes this to its ExplorerChannel; the fixture does not close it.
    int viewerEnd_ = -1;
};

TEST_F(ExplorerChannelTest, AskingAgainBringsTheWindowBackToTheDefaultTopic) {
    HelpBrowser* browser = OpenBuiltHelp();
    ASSERT_NE(browser, nullptr);
    auto* window = static_cast<HelpWindow*>(browser->window());
    platform::help::ExplorerChannel channel(viewerEnd_, window);
    channel.ReportShown();
    const QByteArray shown(platform::help::kShownAnswer);
    // Reading the first answer here also empties the socket, so that the second wait below can
    // only be satisfied by a new answer.
    EXPECT_EQ(AnswerOf(shown.size()), shown);

    browser->setSource(QUrl(QStringLiteral("chm:/navigation.html")));
    // The page and the window state are both changed first, so that the request has something to
    // undo in each.
    window->showMinimized();
    const QByteArray request(platform::help::kShowRequest);
    // With MSG_NOSIGNAL a closed viewer end makes send return an error that this check reports,
    // instead of a SIGPIPE that would end the whole test program.
    ASSERT_EQ(send(explorer_, request.data(), request.size(), MSG_NOSIGNAL), request.size());
    // The request is only handled while the loop runs, and this wait is what runs it. The window
    // has to be looked at after it, not straight after the send.
    EXPECT_EQ(AnswerOf(shown.size()), shown);
    EXPECT_EQ(browser->source(), QUrl(QStringLiteral("chm:/index.html")));
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(ExplorerChannelTest, TheViewerHearsWhenTheExplorerHasGone) {
    HelpBrowser* browser = OpenBuiltHelp();
    ASSERT_NE(browser, nullptr);
    platform::help::ExplorerChannel channel(viewerEnd_,
                                            static_cast<HelpWindow*>(browser->window()));
    bool gone = false;
    QObject::connect(&channel, &platform::help::ExplorerChannel::ExplorerGone,
                     [&] { gone = true; });

    close(explorer_);
    explorer_ = -1;
    EXPECT_TRUE(QTest::qWaitFor([&] { return gone; }, 10000));
    // Nobody to tell any more: nothing happens.
    channel.ReportShown();
}

TEST_F(HelpViewerTest, ClosingTheViewerDestroysIt) {
    HelpBrowser* browser = OpenBuiltHelp();
    ASSERT_NE(browser, nullptr);
    // QPointer turns null when its object is destroyed, so the test can ask about the window
    // afterwards without touching freed memory.
    QPointer<QWidget> viewer = browser->window();

    viewer->close();
    DestroyClosedWindows();
    EXPECT_TRUE(viewer.isNull());
}

TEST_F(HelpViewerTest, EscapeAndCtrlWCloseTheViewerWhereverTheFocusIs) {
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers held;
        bool inContents;
    };
    const Case cases[] = {{Qt::Key_Escape, Qt::NoModifier, false},
                          {Qt::Key_Escape, Qt::NoModifier, true},
                          {Qt::Key_W, Qt::ControlModifier, false},
                          {Qt::Key_W, Qt::ControlModifier, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " in the contents " << c.inContents);
        // A fresh viewer for each case, because a case that passes has destroyed its own.
        HelpWindow* window = OpenViewerWindow(BuiltHelpFile());
        ASSERT_NE(window, nullptr);
        ASSERT_NE(window->Contents(), nullptr);
        QPointer<QWidget> viewer = window;
        window->activateWindow();
        // Keyboard focus and shortcuts work only in the active window, and activation is up to the
        // window system, so it is waited for before the key is sent.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QWidget* focus = c.inContents ? static_cast<QWidget*>(window->Contents())
                                      : static_cast<QWidget*>(window->Browser());
        focus->setFocus();
        QTest::keyClick(focus, c.key, c.held);
        DestroyClosedWindows();
        EXPECT_TRUE(viewer.isNull());
    }
}

TEST_F(HelpViewerTest, ContentsPaneListsTheFileTopicsAndFollowsThePage) {
    HelpBrowser* browser = OpenBuiltHelp();
    ASSERT_NE(browser, nullptr);
    HelpContentsView* contents = static_cast<HelpWindow*>(browser->window())->Contents();
    ASSERT_NE(contents, nullptr);

    QStringList topLevel;
    for (int i = 0; i < contents->topLevelItemCount(); ++i) {
        topLevel << contents->topLevelItem(i)->text(0);
    }
    EXPECT_EQ(topLevel,
              (QStringList{"Bienvenue dans Korvel Vireo", "Démarrage et profil de sauvegarde",
                           "La fenêtre principale", "Barre d'outils et menus",
                           "Fichiers et dossiers", "Navigation", "À propos et support"}));
    EXPECT_EQ(contents->currentItem()->text(0), QStringLiteral("Bienvenue dans Korvel Vireo"));
    // Rows count from 0: row 2 is "La fenêtre principale" and row 4 "Fichiers et dossiers". Both
    // have to be open without a click, which the click on a child of row 4 below also depends on.
    EXPECT_TRUE(contents->topLevelItem(2)->isExpanded());
    EXPECT_TRUE(contents->topLevelItem(4)->isExpanded());

    QTreeWidgetItem* drag = contents->topLevelItem(4)->child(2);
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->text(0), QStringLiteral("Glisser-déposer"));
    // visualItemRect answers in viewport coordinates, so the entry has to be scrolled into view
    // before its centre can be clicked.
    contents->scrollToItem(drag);
    QTest::mouseClick(contents->viewport(), Qt::LeftButton, Qt::NoModifier,
                      contents->visualItemRect(drag).center());
    EXPECT_EQ(browser->source(), QUrl(QStringLiteral("chm:/fichiers.html#glisser")));

    // Following a link in the page marks its entry.
    ClickLink(browser, QStringLiteral("Navigation"));
    ASSERT_NE(contents->currentItem(), nullptr);
    EXPECT_EQ(contents->currentItem()->text(0), QStringLiteral("Navigation"));
}

TEST(HelpFileReader, ReadsTheFileFromMemoryAsFromDisk) {
    const std::unique_ptr<ChmArchive> archive = ChmArchive::FromBytes(BuiltHelpBytes());
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(archive->SystemInfo().defaultTopic, QStringLiteral("index.html"));
    const std::optional<QByteArray> page = archive->Read(QStringLiteral("/fichiers.html"));
    ASSERT_TRUE(page.has_value());
    // The text stops before the accented letter, so the byte comparison holds whether the page is
    // stored in Latin-1 or UTF-8.
    EXPECT_TRUE(page->contains("Glisser-d"));
}

class HelpFileRefusal : public ::testing::TestWithParam<help_testing::UnreadableFile> {};

TEST_P(HelpFileRefusal, NeitherTheFileNorItsBytesOpen) {
    testing_support::TempTree tree;
    const std::string path =
        tree.CreateFile("Aide Korvel Tessaro.chm", GetParam().content.toStdString());
    EXPECT_EQ(ChmArchive::Open(path), nullptr);
    EXPECT_EQ(ChmArchive::FromBytes(GetParam().content), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Files, HelpFileRefusal,
                         ::testing::ValuesIn(help_testing::UnreadableHelpFiles()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HelpFileReader, RefusesAMissingFileAndAFolder) {
    testing_support::TempTree tree;
    EXPECT_EQ(ChmArchive::Open(""), nullptr);
    EXPECT_EQ(ChmArchive::Open(tree.Path("absent.chm")), nullptr);
    // The folder's name ends in .chm, so the refusal cannot come from the name alone.
    EXPECT_EQ(ChmArchive::Open(tree.CreateDir("Aide.chm")), nullptr);
}

TEST(ViewerArguments, WhatTheExplorerWritesTheViewerReadsBack) {
    // In these cases -1 stands for no channel and nullopt for no owner rectangle. The next test
    // refuses a written channel of -1, so the command line has to express its absence by leaving
    // the option out. The first case has a negative x, which has to survive the round trip.
    const std::vector<platform::help::ViewerArguments> cases{
        {"/travail/Aide Korvel Tessaro.chm", 3, QRect(-20, 40, 1024, 700)},
        // Names a shell or an option reader would take apart, and bytes that are not UTF-8.
        {"--over", -1, std::nullopt},
        {"/tmp/$(rm -rf ~) `x` ; \"'*.chm", 3, std::nullopt},
        {"/tmp/caf\xe9.chm", 7, QRect(0, 0, 1, 1)},
    };
    for (const platform::help::ViewerArguments& arguments : cases) {
        EXPECT_EQ(
            platform::help::ParseViewerArguments(platform::help::ViewerCommandLine(arguments)),
            arguments)
            << arguments.helpFile;
    }
}

TEST(ViewerArguments, RefusesWhatTheExplorerNeverWrites) {
    // In order: nothing at all, a file without the separator, two files, a negative channel, a
    // number with a letter after it, three coordinates instead of four, a width of 0, an unknown
    // option, and an option without a file. The smallest rectangle accepted above is 1 by 1, so 0
    // is just past the limit.
    const std::vector<std::vector<std::string>> cases{
        {},
        {"/a.chm"},
        {"--", "/a.chm", "/b.chm"},
        {"--channel", "-1", "--", "/a.chm"},
        {"--channel", "3x", "--", "/a.chm"},
        {"--over", "1,2,3", "--", "/a.chm"},
        {"--over", "1,2,0,4", "--", "/a.chm"},
        {"--style", "fusion", "--", "/a.chm"},
        {"--channel", "3"},
    };
    for (const std::vector<std::string>& arguments : cases) {
        EXPECT_EQ(platform::help::ParseViewerArguments(arguments), std::nullopt)
            << ::testing::PrintToString(arguments);
    }
}

struct PlacementCase {
    const char* name;
    QRect owner;
    QSize size;
    QPoint expected;
};

class WindowPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

const QRect kScreen(0, 0, 1920, 1050);

TEST_P(WindowPlacementTest, OverTheOwnerInsideTheScreen) {
    EXPECT_EQ(platform::help::PlacementOver(GetParam().owner, GetParam().size, kScreen),
              GetParam().expected);
}

// The window is centred on the owner, then moved inside the screen. Over the smaller owner, x is
// 600 + (200 - 800) / 2 = 300. At the right edge, x would be 1500 and end at 2300, so it becomes
// 1920 - 800 = 1120. For a window wider than the screen that rule gives 1920 - 3000 = -1080, so
// the left and top limits have to win last, giving 0, 0.
INSTANTIATE_TEST_SUITE_P(
    Owners, WindowPlacementTest,
    ::testing::Values(PlacementCase{"CentredOverALargerOwner", QRect(100, 100, 1000, 800),
                                    QSize(800, 600), QPoint(200, 200)},
                      PlacementCase{"CentredOverASmallerOwner", QRect(600, 400, 200, 100),
                                    QSize(800, 600), QPoint(300, 150)},
                      PlacementCase{"OwnerAtTheRightEdge", QRect(1700, 500, 400, 300),
                                    QSize(800, 600), QPoint(1120, 350)},
                      PlacementCase{"OwnerPartlyAboveTheScreen", QRect(10, -300, 400, 300),
                                    QSize(800, 600), QPoint(0, 0)},
                      PlacementCase{"WindowLargerThanTheScreen", QRect(100, 100, 400, 300),
                                    QSize(3000, 2000), QPoint(0, 0)}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return info.param.name; });

TEST_F(HelpViewerTest, TheWindowOpensOverTheMainWindow) {
    std::unique_ptr<ChmArchive> archive = ChmArchive::Open(BuiltHelpFile());
    ASSERT_NE(archive, nullptr);
    // On the stack, unlike the other viewers here, so this window must not be closed: its
    // delete-on-close attribute would try to delete an object that was not made with new.
    HelpWindow window(std::move(archive));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect owner(screen.center() - QPoint(150, 100), QSize(300, 200));

    platform::help::PlaceWindow(window, owner);
    EXPECT_EQ(window.pos(), platform::help::PlacementOver(owner, window.size(), screen));
    // Keeps the equality above from passing with a window that simply sits in the screen's corner.
    EXPECT_NE(window.pos(), screen.topLeft());
}

// The records of /#SYSTEM, as help compilers write them: a 4-byte version, then code, length
// and data, all little-endian.
QByteArray SystemRecord(quint16 code, const QByteArray& data) {
    // The low byte goes first. Code 2 with the 11 bytes of "index.html" and its terminator starts
    // 02 00 0b 00; the length counts the data alone, not these four bytes, and has room for at
    // most 65535.
    QByteArray record;
    record.append(char(code & 0xff)).append(char(code >> 8));
    record.append(char(data.size() & 0xff)).append(char(data.size() >> 8));
    return record + data;
}

struct SystemCase {
    const char* name;
    QByteArray data;
    QString defaultTopic;
    QString title;
};

class ChmSystemFileTest : public ::testing::TestWithParam<SystemCase> {};

TEST_P(ChmSystemFileTest, FindsTheDefaultTopicAndTitle) {
    const platform::help::ChmSystemInfo info = platform::help::ParseChmSystemFile(GetParam().data);
    EXPECT_EQ(info.defaultTopic, GetParam().defaultTopic);
    EXPECT_EQ(info.title, GetParam().title);
}

// The length is given because a plain C string would end at the first zero byte and leave one byte
// instead of four.
const QByteArray kVersion("\x03\x00\x00\x00", 4);

// The explicit lengths include terminators: 11 is ten letters and a zero. The Latin-1 title has
// ten letters and two zeros, and has to end at the first. In RecordCutShort the second record
// still announces 10 bytes but only 7 remain, so it is dropped while the title read before it is
// kept.
INSTANTIATE_TEST_SUITE_P(
    Records, ChmSystemFileTest,
    ::testing::Values(
        SystemCase{"Both",
                   kVersion + SystemRecord(2, QByteArray("index.html", 11)) +
                       SystemRecord(3, QByteArray("Aide", 5)),
                   "index.html", "Aide"},
        SystemCase{"LeadingSlashAndNoTerminator", kVersion + SystemRecord(2, "/pages/a.htm"),
                   "pages/a.htm", ""},
        SystemCase{"Latin1Title", kVersion + SystemRecord(3, QByteArray("R\xe9pertoire\0", 12)), "",
                   QStringLiteral("Répertoire")},
        SystemCase{"NoDefaultTopic", kVersion + SystemRecord(9, "x"), "", ""},
        SystemCase{"RecordCutShort",
                   kVersion + SystemRecord(3, "Titre") + SystemRecord(2, "index.html").chopped(3),
                   "", "Titre"},
        SystemCase{"Empty", QByteArray(), "", ""}),
    [](const ::testing::TestParamInfo<SystemCase>& info) { return info.param.name; });

}  // namespace

#include "help_viewer_test.moc"
