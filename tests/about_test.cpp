// The About window: its text, its controls, and its nested loop that swallows every other event.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "about/about_text.h"
#include "about/about_window.h"
#include "about/link_targets.h"
#include "app/colours.h"
#include "app/ids.h"
#include "app/settings.h"
#include "app/state.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/filelist.h"
#include "platform/keys.h"
#include "platform/shell.h"
#include "platform/statusbar.h"
#include "platform/windows.h"
#include "support/scripted_dialogs.h"
#include "support/temp_tree.h"
#include "support/toolkit_probe.h"
#include "ui/icon_set.h"
#include "ui/main_window.h"

using platform::ControlEventType;
using platform::Event;
using platform::EventKind;
using platform::Geometry;

namespace {

// Midnight UTC, 19917 whole days of 86400 seconds after the epoch. Up to 86399 seconds can be
// added without leaving the day.
constexpr std::int64_t kJuly13th2024 = 1720828800;
// Long enough for any loaded machine; only reached when the About loop fails to end.
constexpr int kGuardMs = 20000;

// ---- The About text ---------------------------------------------------------------------

TEST(AboutText, IsComposedExactlyWithTwoSpacesBeforeTheDate) {
    // The two spaces come from two adjacent literals, one ending in a space and the next beginning
    // with one. Lines end in \r alone.
    const std::string expected =
        std::string(
            "Korvel Vireo 1.01.06.24\r\r"
            "Est un composant de Korvel Tessaro.\r"
            "Compatible Windows 7 / 8 / 8.1 / 10 et 11\r\r"
            "Ce logiciel est gratuit pour un usage personnel, version compilée : "
            " le 13.07.2024\r\r") +
        settings::kThanksLine + "\r\r";
    EXPECT_EQ(vireo::AboutText(kJuly13th2024), expected);
    EXPECT_NE(vireo::AboutText(kJuly13th2024).find(":  le 13.07.2024\r\r"), std::string::npos);
    EXPECT_EQ(vireo::AboutText(), vireo::AboutText(settings::kBuildDate))
        << "the window shows the build's date, not today's";
}

// An empty optional stands for a TZ that was not set at all, which is different from any zone
// name.
void SetTimeZone(const std::optional<std::string>& zone) {
#ifdef _WIN32
    _putenv_s("TZ", zone ? zone->c_str() : "");
#else
    if (zone) {
        // The 1 lets setenv replace a value that is already there; with 0 the old zone would stay
        // in force.
        setenv("TZ", zone->c_str(), 1);
    } else {
        unsetenv("TZ");
    }
#endif
}

// Puts the process in another time zone for one scope. The destructor brings back the earlier
// state, so a zone does not leak into later cases or tests.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const std::string& zone) {
        // The value is copied into a string because the pointer from getenv may no longer hold
        // once the variable is changed.
        if (const char* current = std::getenv("TZ")) {
            saved_ = current;
        }
        SetTimeZone(zone);
    }
    ~ScopedTimeZone() { SetTimeZone(saved_); }

private:
    // Stays empty when TZ was not set, and the destructor then removes the variable instead of
    // setting it.
    std::optional<std::string> saved_;
};

// Midnight UTC on 13 July is still 12 July in Adak, which lies behind UTC, and 86399 seconds later
// it is already 14 July in Kiritimati, 14 hours ahead. A date taken from local time would
// therefore differ. The UTC rows cover the epoch, the second before it, and 2147483648, one more
// than a signed 32-bit number holds.
TEST(AboutText, TheBuildDateIsItsUtcDayInAnyTimeZone) {
    struct Case {
        const char* zone;
        std::int64_t seconds;
        const char* date;
    };
    // Zones far east and west of UTC move these instants to another local day.
    const Case cases[] = {
        {"UTC", kJuly13th2024, "13.07.2024"},
        {"America/Adak", kJuly13th2024, "13.07.2024"},
        {"Pacific/Kiritimati", kJuly13th2024 + 86399, "13.07.2024"},
        {"Pacific/Kiritimati", 946684799, "31.12.1999"},
        {"America/Adak", 951782400, "29.02.2000"},
        {"UTC", 0, "01.01.1970"},
        {"UTC", -1, "31.12.1969"},
        {"UTC", 2147483648, "19.01.2038"},
    };
    for (const Case& c : cases) {
        // Lives for one pass of the loop, so the earlier zone is back before the next case sets
        // its own.
        const ScopedTimeZone zone(c.zone);
        EXPECT_EQ(vireo::FormatBuildDate(c.seconds), c.date) << c.zone << " " << c.seconds;
        EXPECT_NE(vireo::AboutText(c.seconds).find(std::string(":  le ") + c.date + "\r\r"),
                  std::string::npos);
    }
}

// The subject is expected with its spaces and apostrophe as written, not percent-encoded.
TEST(AboutLinks, TargetsAreTheSettingsAsPlainText) {
    EXPECT_EQ(vireo::WebLinkTarget(), settings::kWebSiteAddress);
    EXPECT_EQ(vireo::MailLinkTarget(), std::string("mailto:") + settings::kSupportMailAddress +
                                           "?subject=Besoin d'aide avec Korvel Vireo");
}

// ---- The window and its loop ------------------------------------------------------------

class AboutWindowTest : public ::testing::Test {
protected:
    // Events left by an earlier test are dropped, since the About loop would take them as its own.
    // The icons are loaded before any window is built because image controls get their size from
    // the pictures.
    void SetUp() override {
        vireo::ResetProgramState();
        vireo::LoadIconSet();
        platform::DiscardPendingEvents();
        // Stands in for the system's opener, so no browser or mail program starts. It reads
        // openerSucceeds_ at each call, which lets a test change the outcome while the window is
        // open.
        platform::SetAddressOpenerForTests([this](const std::string& target) {
            opened_.push_back(target);
            return openerSucceeds_;
        });
    }
    // The opener goes first because it holds a pointer to this fixture. Closing does nothing for a
    // window that is not open, so tests without a main window need no special case. The queue is
    // emptied last, to catch what was queued up to the close.
    void TearDown() override {
        platform::SetAddressOpenerForTests({});
        platform::CloseWindowById(ids::kAboutWindow);
        platform::CloseWindowById(ids::kMainWindow);
        platform::DiscardPendingEvents();
    }

    // Puts an event straight into the queue, without any input from a user. This tests how the
    // loop answers an event; the tests that click or press keys as a user also cover how the event
    // comes about.
    static void Post(EventKind kind, int window, int source,
                     ControlEventType type = ControlEventType::None,
                     const std::vector<std::string>& files = {}) {
        Event event;
        event.kind = kind;
        event.window = window;
        event.source = source;
        event.type = type;
        event.droppedFiles = files;
        platform::PostEvent(event);
    }
    static void PostAboutClick(int control) {
        Post(EventKind::ControlEvent, ids::kAboutWindow, control, ControlEventType::LeftClick);
    }

    // Runs ShowAboutWindow; `whileOpen` runs inside its loop once the events queued before
    // have been taken. A guard ends a loop that would never end, and the test fails.
    void ShowAbout(const std::function<void()>& whileOpen = {}) {
        // Declared before the guard, whose callback writes to it, so it is destroyed after the
        // guard.
        bool guardFired = false;
        const testing_support::Timeout guard(kGuardMs, [&guardFired] {
            guardFired = true;
            Post(EventKind::CloseRequest, ids::kAboutWindow, -1);
        });
        if (whileOpen) {
            // Has to be scheduled before the call below, which returns only when the window is
            // closed.
            testing_support::RunSoon(whileOpen);
        }
        vireo::ShowAboutWindow();
        EXPECT_FALSE(guardFired) << "the About loop did not end by itself";
        EXPECT_FALSE(platform::IsWindowOpen(ids::kAboutWindow));
    }

    // Takes what is still queued. The lists report their own (re-)listings whenever they finish,
    // so those may come after About has closed; anything else would be an event About left.
    static bool OnlyListReportsLeft() {
        // A wait of 0 does not block and gives None once the queue is empty. The loop goes on
        // after a stray event, so the queue is empty afterwards whatever the result.
        bool onlyReports = true;
        while (platform::WaitForEventFor(0) != EventKind::None) {
            const Event& e = platform::CurrentEvent();
            const bool listReport =
                e.kind == EventKind::ControlEvent &&
                (e.source == ids::kLeftList || e.source == ids::kRightList) &&
                (e.type == ControlEventType::Change || e.type == ControlEventType::FolderRefreshed);
            onlyReports = onlyReports && listReport;
        }
        return onlyReports;
    }

    // The left folder is given to CreateMainWindow and the right one is set afterwards. The events
    // queued by then are dropped, so a test starts with its own. A failed ASSERT_TRUE leaves only
    // this helper, not the test that called it.
    void OpenMainWindow() {
        left_ = tree_.CreateDir("gauche");
        right_ = tree_.CreateDir("droite");
        dropped_ = tree_.CreateFile("gauche/a.txt");
        ASSERT_TRUE(vireo::CreateMainWindow(left_, "P"));
        platform::SetFileListFolder(ids::kRightList, right_);
        platform::DiscardPendingEvents();
    }

    // Records the message boxes the program asks for, so a test can compare their texts and none
    // waits for an answer.
    testing_support::ScriptedDialogs dialogs_;
    // Outlives the main window, which TearDown closes, so the folders its lists show are still
    // there until then.
    testing_support::TempTree tree_;
    std::vector<std::string> opened_;
    bool openerSucceeds_ = true;
    std::string left_;
    std::string right_;
    std::string dropped_;
};

TEST_F(AboutWindowTest, WindowIsAFixedCentredToolWindowWithoutCloseBox) {
    // The checks run inside the loop because the window exists only during ShowAboutWindow. The
    // click posted at the end is what lets that call return.
    ShowAbout([] {
        EXPECT_EQ(platform::WindowTitle(ids::kAboutWindow), "A propos de Korvel Vireo");
        EXPECT_EQ(platform::WindowClientWidth(ids::kAboutWindow), 600);
        EXPECT_EQ(platform::WindowClientHeight(ids::kAboutWindow), 300);
        EXPECT_FALSE(platform::IsWindowTopmost(ids::kAboutWindow));
        const testing_support::WindowFrame frame = testing_support::FrameOf(ids::kAboutWindow);
        EXPECT_TRUE(frame.toolWindow);
        EXPECT_FALSE(frame.systemMenu);
        EXPECT_FALSE(frame.closeBox);
        EXPECT_FALSE(frame.minimizeBox);
        EXPECT_FALSE(frame.maximizeBox);
        EXPECT_TRUE(frame.fixedSize);
        EXPECT_FALSE(frame.owned);
        const platform::Geometry area = testing_support::ScreenWorkArea();
        // Centred by its outer frame within the work area. With an area 1920 wide starting at 0
        // and a frame 606 wide, x is (1920 - 606) / 2 = 657.
        EXPECT_EQ(frame.x, area.x + (area.width - frame.width) / 2);
        EXPECT_EQ(frame.y, area.y + (area.height - frame.height) / 2);
        PostAboutClick(ids::kAboutClose);
    });
}

TEST_F(AboutWindowTest, ControlsHaveTheirPlacesTextsAndColours) {
    ShowAbout([] {
        struct Placement {
            int id;
            Geometry at;
        };
        // Relative to the container; the image controls took their pictures' sizes.
        const Placement expected[] = {
            {ids::kAboutContainer, {0, 0, 600, 280}}, {ids::kAboutLogo, {0, 0, 247, 197}},
            {ids::kAboutEmblem, {230, 20, 16, 16}},   {ids::kAboutWebLink, {250, 20, 85, 20}},
            {ids::kAboutMailIcon, {360, 20, 16, 16}}, {ids::kAboutMailLink, {380, 20, 110, 20}},
            {ids::kAboutText, {230, 60, 360, 150}},   {ids::kAboutClose, {230, 230, 80, 22}},
        };
        for (const auto& p : expected) {
            EXPECT_EQ(platform::ControlGeometry(p.id), p.at) << "control " << p.id;
            EXPECT_EQ(testing_support::WindowOfControl(p.id), ids::kAboutWindow) << p.id;
        }
        // The container and the controls lying on it must have one colour, or the links and the
        // text would stand out as patches.
        for (int id :
             {ids::kAboutContainer, ids::kAboutWebLink, ids::kAboutMailLink, ids::kAboutText}) {
            EXPECT_EQ(platform::ControlBackground(id), colours::kAboutBackground) << id;
        }
        EXPECT_EQ(platform::ControlTextColour(ids::kAboutText), colours::kAboutText);
        EXPECT_EQ(platform::ControlText(ids::kAboutText), vireo::AboutText());
        EXPECT_EQ(platform::ControlText(ids::kAboutWebLink), settings::kWebSiteLinkText);
        EXPECT_EQ(platform::ControlToolTip(ids::kAboutWebLink),
                  std::string("Se connecter au site web ") + settings::kWebSiteAddress);
        EXPECT_EQ(platform::ControlText(ids::kAboutMailLink), "Contacter le support");
        EXPECT_EQ(platform::ControlToolTip(ids::kAboutMailLink), "Envoyer un e-mail au support");
        EXPECT_EQ(platform::ControlText(ids::kAboutClose), "Fermer");
        // Numbers under which no control may exist while the window is open.
        for (int unused : {52, 57, 58, 59, 60}) {
            EXPECT_FALSE(platform::ControlExists(unused)) << unused;
        }

        // A failed ASSERT leaves this lambda before the click that closes the window is posted.
        // The loop then runs until the guard ends it.
        ASSERT_TRUE(platform::StatusBarExists(ids::kAboutStatusBar));
        ASSERT_EQ(platform::StatusFieldCount(ids::kAboutStatusBar), 2);
        EXPECT_EQ(platform::StatusFieldWidth(ids::kAboutStatusBar, 0), 20);
        // The two fields fill the client width exactly: 20 + 580 = 600.
        EXPECT_EQ(platform::StatusFieldWidth(ids::kAboutStatusBar, 1), 580)
            << "a fixed-size window has no size grip to leave room for";
        EXPECT_EQ(platform::StatusFieldImage(ids::kAboutStatusBar, 0),
                  vireo::IconSet[ids::kImgEmblemAbout]);
        EXPECT_EQ(platform::StatusFieldText(ids::kAboutStatusBar, 1), settings::kCopyrightNotice);
        for (int field : {0, 1}) {
            EXPECT_EQ(platform::StatusFieldStyle(ids::kAboutStatusBar, field),
                      unsigned{platform::kFieldRaised})
                << field;
        }
        PostAboutClick(ids::kAboutClose);
    });
    EXPECT_FALSE(platform::ControlExists(ids::kAboutText)) << "closing destroys the controls";
    EXPECT_FALSE(platform::StatusBarExists(ids::kAboutStatusBar));
}

TEST_F(AboutWindowTest, MainWindowEventsAreSwallowedWhileAboutIsOpen) {
    OpenMainWindow();
    const Geometry splitterBefore = platform::ControlGeometry(ids::kSplitter);
    // Queued before About opens, so its loop meets them first. The checks after the loop look for
    // traces of them: a selected row, path and count texts, another active panel, a file copied to
    // the right folder, a dialog.
    Post(EventKind::MenuEvent, ids::kMainWindow, ids::kCmdSelectAll);
    Post(EventKind::MenuEvent, ids::kMainWindow, ids::kCmdAbout);
    Post(EventKind::ControlEvent, ids::kMainWindow, ids::kLeftList, ControlEventType::RightClick);
    Post(EventKind::FilesDropped, ids::kMainWindow, ids::kRightList, ControlEventType::None,
         {dropped_});
    Post(EventKind::ControlEvent, ids::kMainWindow, ids::kLeftList, ControlEventType::Change);
    Post(EventKind::ControlEvent, ids::kMainWindow, ids::kLeftList, ControlEventType::DragStart);
    Event tab;
    tab.kind = EventKind::KeyPressed;
    tab.window = ids::kMainWindow;
    tab.source = ids::kLeftList;
    tab.key = {platform::Key::Tab};
    platform::PostEvent(tab);
    ShowAbout([splitterBefore] {
        EXPECT_TRUE(platform::IsWindowEnabled(ids::kMainWindow)) << "About disables nothing";
        // The main window's layout runs from its own size handling, whichever loop waits.
        platform::ResizeWindowClient(ids::kMainWindow, 1200, 800);
        EXPECT_GT(platform::ControlGeometry(ids::kSplitter).width, splitterBefore.width);
        PostAboutClick(ids::kAboutClose);
    });

    EXPECT_TRUE(platform::IsWindowOpen(ids::kMainWindow));
    EXPECT_TRUE(OnlyListReportsLeft()) << "every queued event was taken by the About loop";
    EXPECT_TRUE(platform::ControlText(ids::kLeftPath).empty());
    EXPECT_TRUE(platform::ControlText(ids::kLeftCount).empty());
    // -1 means no row is selected, so the queued select-all command was not carried out.
    EXPECT_EQ(platform::FileListFirstSelectedRow(ids::kLeftList), -1);
    EXPECT_EQ(vireo::ActivePanel, vireo::kLeftPanel);
    EXPECT_TRUE(tree_.Exists("gauche/a.txt"));
    EXPECT_FALSE(tree_.Exists("droite/a.txt"));
    EXPECT_TRUE(dialogs_.Requests().empty());
    // Controls made afterwards belong to the main window again.
    EXPECT_TRUE(platform::CreateTextLabel(900, 0, 0, 10, 10, "x", 0));
    EXPECT_EQ(testing_support::WindowOfControl(900), ids::kMainWindow);
}

TEST_F(AboutWindowTest, ACloseRequestOfEitherWindowClosesOnlyAbout) {
    // A request to close the main window also ends About and must be used up there. Left in the
    // queue, it would reach whichever loop runs next.
    for (int window : {ids::kMainWindow, ids::kAboutWindow}) {
        OpenMainWindow();
        // Asked the way the window manager asks, through the window itself.
        ShowAbout([window] { testing_support::AskToCloseAsUser(window); });
        EXPECT_TRUE(platform::IsWindowOpen(ids::kMainWindow)) << window;
        EXPECT_TRUE(OnlyListReportsLeft()) << "the request was used up: " << window;

        // Each pass builds its own main window, so the second does not start from what the first
        // left.
        platform::CloseWindowById(ids::kMainWindow);
    }
}

struct LinkCase {
    int link;
    std::string target;
    std::string warning;  // "title|text"
};

// Shared by the test of links that open and the test of links that fail. The warnings are in the
// form dialogs_.Messages() returns, so they can be compared whole.
std::vector<LinkCase> LinkCases() {
    return {
        {ids::kAboutWebLink, vireo::WebLinkTarget(),
         "Connexion...|Impossible de se connecter au site, vérifiez votre connexion à internet."},
        {ids::kAboutMailLink, vireo::MailLinkTarget(),
         "Messagerie...|Impossible d'utiliser votre messagerie!"},
    };
}

TEST_F(AboutWindowTest, ALinkThatOpensEndsTheWindowAtOnce) {
    for (const LinkCase& c : LinkCases()) {
        opened_.clear();
        // Posted before the window exists and taken once its loop runs. No click on the close
        // button follows, so the link alone has to end the window before the guard does.
        PostAboutClick(c.link);
        ShowAbout();
        EXPECT_EQ(opened_, std::vector<std::string>{c.target}) << c.link;
        EXPECT_TRUE(dialogs_.Requests().empty()) << c.link;
    }
}

TEST_F(AboutWindowTest, ALinkThatFailsWarnsAndKeepsTheWindowForAnotherTry) {
    for (const LinkCase& c : LinkCases()) {
        opened_.clear();
        dialogs_.Clear();
        // Set again for each link, because the pass before ended with the opener succeeding.
        openerSucceeds_ = false;
        PostAboutClick(c.link);
        ShowAbout([this, &c] {
            EXPECT_TRUE(platform::IsWindowOpen(ids::kAboutWindow)) << c.link;
            // ASSERT rather than EXPECT, because the next lines read Requests()[0], which needs at
            // least one request.
            ASSERT_EQ(dialogs_.Messages(), std::vector<std::string>{c.warning}) << c.link;
            EXPECT_EQ(dialogs_.Requests()[0].icon, platform::MessageIcon::Warning);
            EXPECT_EQ(dialogs_.Requests()[0].buttons, platform::MessageButtons::Ok);
            // The second try succeeds and ends the window like a first one would.
            openerSucceeds_ = true;
            PostAboutClick(c.link);
        });
        // Two attempts but a single warning: the first try failed and the second opened the
        // target.
        EXPECT_EQ(opened_, (std::vector<std::string>{c.target, c.target})) << c.link;
        EXPECT_EQ(dialogs_.Messages().size(), 1u) << c.link;
    }
}

TEST_F(AboutWindowTest, AScreenReaderPressesALinkAsAClickDoes) {
    if (!testing_support::ReadersSeeTheToolkit()) {
        GTEST_SKIP() << "this system's accessibility offers no press of the link";
    }
    // No close click is posted: the press has to follow the link, and the link that opens ends the
    // window.
    ShowAbout([] { EXPECT_TRUE(testing_support::PressAsReader(ids::kAboutWebLink)); });
    EXPECT_EQ(opened_, std::vector<std::string>{vireo::WebLinkTarget()});
}

TEST_F(AboutWindowTest, RealClicksOnALinkAndOnFermerReachTheLoop) {
    // A link that opened would end the window at once; the failure keeps it open for the second
    // click, on the close button.
    openerSucceeds_ = false;
    ShowAbout([] {
        testing_support::ClickAsUser(ids::kAboutMailLink);
        // Runs once the loop has taken the link's click and shown its warning.
        testing_support::RunSoon([] {
            EXPECT_TRUE(platform::IsWindowOpen(ids::kAboutWindow));
            testing_support::ClickAsUser(ids::kAboutClose);
        });
    });
    EXPECT_EQ(opened_, std::vector<std::string>{vireo::MailLinkTarget()});
    EXPECT_EQ(dialogs_.Messages().size(), 1u);
}

// ---- Keys -------------------------------------------------------------------------------

constexpr platform::KeyStroke kTab{platform::Key::Tab};
constexpr platform::KeyStroke kShiftTab{platform::Key::Tab, platform::kShift};
constexpr platform::KeyStroke kEnter{platform::Key::Enter};
constexpr platform::KeyStroke kEscape{platform::Key::Escape};

// The focus goes round in a ring: close button, web link, mail link, close button. Shift+Tab from
// the close button therefore lands on the mail link. Escape ends the loop, and no target may have
// been opened on the way.
TEST_F(AboutWindowTest, TabGoesFromFermerToEachLinkAndBack) {
    ShowAbout([] {
        // Keys pressed as a user go to the active window, so nothing is pressed before About is
        // that window.
        ASSERT_TRUE(testing_support::WaitUntilActive(ids::kAboutWindow));
        EXPECT_EQ(platform::FocusedControl(), ids::kAboutClose) << "the way out has the focus";
        const int forward[] = {ids::kAboutWebLink, ids::kAboutMailLink, ids::kAboutClose};
        for (int control : forward) {
            testing_support::PressKeyAsUser(kTab);
            EXPECT_EQ(platform::FocusedControl(), control);
        }
        testing_support::PressKeyAsUser(kShiftTab);
        EXPECT_EQ(platform::FocusedControl(), ids::kAboutMailLink);
        EXPECT_TRUE(platform::IsWindowOpen(ids::kAboutWindow)) << "Tab closes nothing";
        testing_support::PressKeyAsUser(kEscape);
    });
    EXPECT_TRUE(opened_.empty());
}

// In each case the key alone has to end the window, as no close click is posted. Escape closes
// without opening anything even when a link has the focus. Enter follows a focused link, which
// ends the window because the opener succeeds by default.
TEST_F(AboutWindowTest, EscapeOrEnterCloseTheWindowEnterOnALinkFollowsIt) {
    struct Case {
        int focused;
        platform::KeyStroke key;
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        {ids::kAboutClose, kEscape, {}},
        {ids::kAboutClose, kEnter, {}},
        {ids::kAboutWebLink, kEscape, {}},
        {ids::kAboutWebLink, kEnter, {vireo::WebLinkTarget()}},
        {ids::kAboutMailLink, kEnter, {vireo::MailLinkTarget()}},
    };
    for (const Case& c : cases) {
        opened_.clear();
        ShowAbout([&c] {
            ASSERT_TRUE(testing_support::WaitUntilActive(ids::kAboutWindow));
            // The window opens with the focus on its close button, so a link has to be given it
            // before the key is pressed.
            platform::FocusControl(c.focused);
            testing_support::PressKeyAsUser(c.key);
        });
        EXPECT_EQ(opened_, c.opened) << c.focused << " " << static_cast<int>(c.key.key);
        EXPECT_TRUE(dialogs_.Requests().empty());
    }
}

// The keyboard counterpart of the failing click. Escape must still close the window after the
// warning, and the single entry in opened_ shows that it did not try the link again.
TEST_F(AboutWindowTest, EnterOnALinkThatFailsWarnsAndKeepsTheWindow) {
    openerSucceeds_ = false;
    ShowAbout([this] {
        ASSERT_TRUE(testing_support::WaitUntilActive(ids::kAboutWindow));
        platform::FocusControl(ids::kAboutMailLink);
        testing_support::PressKeyAsUser(kEnter);
        // Runs once the loop has taken the key and shown its warning.
        testing_support::RunSoon([this] {
            EXPECT_TRUE(platform::IsWindowOpen(ids::kAboutWindow));
            EXPECT_EQ(
                dialogs_.Messages(),
                std::vector<std::string>{"Messagerie...|Impossible d'utiliser votre messagerie!"});
            testing_support::PressKeyAsUser(kEscape);
        });
    });
    EXPECT_EQ(opened_, std::vector<std::string>{vireo::MailLinkTarget()});
}

}  // namespace
