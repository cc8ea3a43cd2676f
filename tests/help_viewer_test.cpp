// The help viewer on the real compiled help file, and its refusal of files it cannot show.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <vector>

#include "platform/events.h"
#include "platform/help/chm_system_file.h"
#include "platform/help/help_browser.h"
#include "platform/help/help_contents_view.h"
#include "platform/help/help_window.h"
#include "platform/help/hhc_contents.h"
#include "platform/qt/registry.h"
#include "platform/shell.h"
#include "platform/windows.h"
#include "support/temp_tree.h"

namespace {

using platform::help::ContentsEntry;
using platform::help::HelpBrowser;
using platform::help::HelpContentsView;
using platform::help::HelpWindow;

QString CommittedHelpFile() {
    return qEnvironmentVariable("KV_SOURCE_DIR") +
           QStringLiteral("/resources/Aide Korvel Tessaro.chm");
}

QByteArray CommittedHelpBytes() {
    QFile file(CommittedHelpFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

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

void DestroyClosedWindows() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Clicks the first link that reads `text`, as the user would.
void ClickLink(HelpBrowser* browser, const QString& text) {
    QTextCursor found = browser->document()->find(text, 0, QTextDocument::FindCaseSensitively);
    while (!found.isNull() && !found.charFormat().isAnchor()) {
        found = browser->document()->find(text, found, QTextDocument::FindCaseSensitively);
    }
    ASSERT_FALSE(found.isNull()) << "no link reads " << text.toStdString();
    QTextCursor middle(browser->document());
    middle.setPosition((found.selectionStart() + found.selectionEnd()) / 2);
    browser->setTextCursor(middle);
    browser->ensureCursorVisible();
    const QPoint point = browser->cursorRect(middle).center();
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, Qt::NoModifier, point);
}

// Stands in for the desktop's browser and mail program.
class OutsideHandler : public QObject {
    Q_OBJECT

public:
    std::vector<QUrl> opened;

public slots:
    void Open(const QUrl& url) { opened.push_back(url); }
};

class HelpViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QFile::exists(CommittedHelpFile())) << CommittedHelpFile().toStdString();
        platform::DiscardPendingEvents();
    }
    void TearDown() override {
        for (HelpWindow* viewer : OpenViewers()) {
            viewer->close();
        }
        DestroyClosedWindows();
    }

    HelpBrowser* OpenCommittedHelp() {
        EXPECT_TRUE(platform::ShowHelpViewer(CommittedHelpFile().toStdString()));
        const std::vector<HelpWindow*> viewers = OpenViewers();
        EXPECT_EQ(viewers.size(), 1u);
        return viewers.empty() ? nullptr : viewers.front()->Browser();
    }
};

TEST_F(HelpViewerTest, ShowsTheDefaultTopicInAWindowOfItsOwn) {
    HelpBrowser* browser = OpenCommittedHelp();
    ASSERT_NE(browser, nullptr);
    QWidget* window = browser->window();

    EXPECT_EQ(window->windowTitle(), QStringLiteral("Aide Korvel Tessaro"));
    EXPECT_EQ(browser->source(), QUrl(QStringLiteral("chm:/index.html")));
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral(
        "Korvel Vireo est l'explorateur de sauvegardes de la suite Korvel Tessaro")));
    EXPECT_GE(window->width(), 640);
    EXPECT_GE(window->height(), 480);
    EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));

    // It is the shell's window, not one of the program's: no number, no reports.
    EXPECT_EQ(platform::detail::WindowNumberOf(window), -1);
    EXPECT_FALSE(platform::HasPendingEvents());
}

TEST_F(HelpViewerTest, LoadsPicturesAndStyleSheetFromTheFile) {
    HelpBrowser* browser = OpenCommittedHelp();
    ASSERT_NE(browser, nullptr);

    const QVariant picture =
        browser->document()->resource(QTextDocument::ImageResource, QUrl("images/fenetre.png"));
    const QImage image = qvariant_cast<QImage>(picture);
    EXPECT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(480, 300));

    const QByteArray css =
        browser->loadResource(QTextDocument::StyleSheetResource, QUrl("style.css")).toByteArray();
    EXPECT_TRUE(css.contains("font-family"));

    EXPECT_FALSE(
        browser->loadResource(QTextDocument::ImageResource, QUrl("images/absent.png")).isValid());
}

TEST_F(HelpViewerTest, FollowsLinksInsideTheFileAndGoesBack) {
    HelpBrowser* browser = OpenCommittedHelp();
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
    EXPECT_EQ(browser->source(), QUrl(QStringLiteral("chm:/fenetre.html#actif")));
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("Les modes d'affichage")));

    ASSERT_TRUE(browser->isBackwardAvailable());
    browser->backward();
    browser->backward();
    browser->backward();
    EXPECT_EQ(browser->source(), QUrl(QStringLiteral("chm:/index.html")));
}

TEST_F(HelpViewerTest, HandsOutsideLinksToTheDesktopWithoutLeavingThePage) {
    OutsideHandler handler;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &handler, "Open");
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &handler, "Open");
    HelpBrowser* browser = OpenCommittedHelp();
    ASSERT_NE(browser, nullptr);
    browser->setSource(QUrl(QStringLiteral("chm:/apropos.html")));

    ClickLink(browser, QStringLiteral("www.korvel.example.com"));
    ClickLink(browser, QStringLiteral("support@korvel.example.com"));

    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    EXPECT_EQ(handler.opened,
              (std::vector<QUrl>{QUrl(QStringLiteral("https://www.korvel.example.com/")),
                                 QUrl(QStringLiteral("mailto:support@korvel.example.com"))}));
    EXPECT_EQ(browser->source(), QUrl(QStringLiteral("chm:/apropos.html")));
}

TEST_F(HelpViewerTest, AskingAgainBringsTheSameWindowBackToTheDefaultTopic) {
    HelpBrowser* browser = OpenCommittedHelp();
    ASSERT_NE(browser, nullptr);
    browser->setSource(QUrl(QStringLiteral("chm:/navigation.html")));

    EXPECT_TRUE(platform::ShowHelpViewer(CommittedHelpFile().toStdString()));
    ASSERT_EQ(OpenViewers().size(), 1u);
    EXPECT_EQ(OpenViewers().front()->Browser(), browser);
    EXPECT_EQ(browser->source(), QUrl(QStringLiteral("chm:/index.html")));
}

TEST_F(HelpViewerTest, ClosingTheViewerDestroysOnlyItAndReportsNothing) {
    const int mainWindow = platform::OpenWindow(platform::kAnyWindow, 300, 200, "Principale",
                                                platform::kWindowSystemMenu);
    ASSERT_GE(mainWindow, 0);
    HelpBrowser* browser = OpenCommittedHelp();
    ASSERT_NE(browser, nullptr);
    QPointer<QWidget> viewer = browser->window();

    viewer->close();
    DestroyClosedWindows();
    EXPECT_TRUE(viewer.isNull());
    EXPECT_TRUE(platform::IsWindowOpen(mainWindow));
    EXPECT_FALSE(platform::HasPendingEvents());
    platform::CloseWindowById(mainWindow);

    // A closed viewer is not reused: the next request opens a fresh one.
    EXPECT_NE(OpenCommittedHelp(), nullptr);
}

TEST_F(HelpViewerTest, ContentsPaneListsTheFileTopicsAndFollowsThePage) {
    HelpBrowser* browser = OpenCommittedHelp();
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

    QTreeWidgetItem* drag = contents->topLevelItem(4)->child(2);
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->text(0), QStringLiteral("Glisser-déposer"));
    contents->scrollToItem(drag);
    QTest::mouseClick(contents->viewport(), Qt::LeftButton, Qt::NoModifier,
                      contents->visualItemRect(drag).center());
    EXPECT_EQ(browser->source(), QUrl(QStringLiteral("chm:/fichiers.html#glisser")));

    // Following a link in the page marks its entry.
    ClickLink(browser, QStringLiteral("Navigation"));
    ASSERT_NE(contents->currentItem(), nullptr);
    EXPECT_EQ(contents->currentItem()->text(0), QStringLiteral("Navigation"));
}

struct UnreadableFile {
    const char* name;
    QByteArray content;
};

class HelpViewerRefusal : public HelpViewerTest,
                          public ::testing::WithParamInterface<UnreadableFile> {};

TEST_P(HelpViewerRefusal, ReturnsFalseAndShowsNoWindow) {
    testing_support::TempTree tree;
    const std::string path =
        tree.CreateFile("Aide Korvel Tessaro.chm", GetParam().content.toStdString());
    const qsizetype windowsBefore = QApplication::topLevelWidgets().size();

    EXPECT_FALSE(platform::ShowHelpViewer(path));
    EXPECT_TRUE(OpenViewers().empty());
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windowsBefore);
}

TEST_F(HelpViewerTest, ReturnsFalseForAMissingFileOrAFolder) {
    testing_support::TempTree tree;
    EXPECT_FALSE(platform::ShowHelpViewer(tree.Path("Aide Korvel Tessaro.chm")));
    EXPECT_FALSE(platform::ShowHelpViewer(tree.CreateDir("Aide.chm")));
    EXPECT_FALSE(platform::ShowHelpViewer(std::string()));
    EXPECT_TRUE(OpenViewers().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, HelpViewerRefusal,
    ::testing::Values(UnreadableFile{"Empty", QByteArray()},
                      UnreadableFile{"Text", "Ceci n'est pas un fichier d'aide.\n"},
                      UnreadableFile{"HeaderOnly", CommittedHelpBytes().left(96)},
                      UnreadableFile{"FirstHalf",
                                     CommittedHelpBytes().left(CommittedHelpBytes().size() / 2)},
                      UnreadableFile{"AllButTheTail", CommittedHelpBytes().chopped(512)}),
    [](const ::testing::TestParamInfo<UnreadableFile>& info) { return info.param.name; });

// The records of /#SYSTEM, as help compilers write them: a 4-byte version, then code, length
// and data, all little-endian.
QByteArray SystemRecord(quint16 code, const QByteArray& data) {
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

const QByteArray kVersion("\x03\x00\x00\x00", 4);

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

struct SitemapCase {
    const char* name;
    QString sitemap;
    std::vector<ContentsEntry> entries;
};

class HhcContentsTest : public ::testing::TestWithParam<SitemapCase> {};

TEST_P(HhcContentsTest, ReadsEntriesWithTheirDepth) {
    EXPECT_EQ(platform::help::ParseHhcContents(GetParam().sitemap), GetParam().entries);
}

QString Entry(const QString& name, const QString& local) {
    return QStringLiteral(R"(<LI><OBJECT type="text/sitemap"><param name="Name" value="%1">)"
                          R"(<param name="Local" value="%2"></OBJECT>)")
        .arg(name, local);
}

INSTANTIATE_TEST_SUITE_P(
    Sitemaps, HhcContentsTest,
    ::testing::Values(
        SitemapCase{"Nested",
                    "<UL>" + Entry("A", "a.html") + "<UL>" + Entry("A1", "a.html#1") + "</UL>" +
                        Entry("B", "b.html") + "</UL>",
                    {{"A", "a.html", 0}, {"A1", "a.html#1", 1}, {"B", "b.html", 0}}},
        SitemapCase{"HeadingWithoutPageAndLowerCaseTags",
                    R"(<ul><li><object type="text/sitemap"><param name="Name" value="Titre">)"
                    R"(</object><ul>)" +
                        Entry("Page", "p.htm") + "</ul></ul>",
                    {{"Titre", "", 0}, {"Page", "p.htm", 1}}},
        SitemapCase{"EntitiesAndSingleQuotes",
                    R"(<UL><LI><OBJECT type='text/sitemap'><param name='Name' )"
                    R"(value='Copier &amp; d&#233;placer'><param name='Local' value='c.html'>)"
                    R"(</OBJECT></UL>)",
                    {{QStringLiteral("Copier & déplacer"), "c.html", 0}}},
        SitemapCase{"SitePropertiesAndUnbalancedLists",
                    R"(<OBJECT type="text/site properties"><param name="Name" value="x">)"
                    R"(</OBJECT></UL></UL>)" +
                        Entry("Seule", "s.html"),
                    {{"Seule", "s.html", 0}}},
        SitemapCase{"Empty", "", {}}),
    [](const ::testing::TestParamInfo<SitemapCase>& info) { return info.param.name; });

}  // namespace

namespace platform::help {

void PrintTo(const ContentsEntry& entry, std::ostream* out) {
    *out << entry.depth << ":" << entry.name.toStdString() << "->" << entry.local.toStdString();
}

}  // namespace platform::help

#include "help_viewer_test.moc"
