// What stands in front and what has the keyboard focus on a desktop with a window manager
// (support/with_window_manager.sh gives the test an X server and openbox of its own), read from
// the X server as any other client reads it and answered on its keyboard: a question or message
// shown while a file operation's busy window is up stands over that window and has the focus, so
// that Enter never answers what the user cannot see; when the operation ends the focus is back in
// the list the user was in and the next key acts on that panel; after a failed link's message
// the About window has the keyboard again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QWindow>
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/ids.h"
#include "app/state.h"
#include "commands/event_loop.h"
#include "commands/key_table.h"
#include "commands/panel_events.h"
#include "platform/events.h"
#include "platform/filelist.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/shell.h"
#include "platform/toolbar.h"
#include "platform/windows.h"
#include "support/private_home.h"
#include "support/temp_tree.h"
#include "support/user_script.h"
#include "support/x11_desktop.h"
#include "ui/icon_set.h"
#include "ui/main_window.h"

namespace {

namespace x11 = testing_support::x11;
using x11::WindowId;

// The recycle bin of the recycle case.
const testing_support::PrivateHome kHome("desktop");

// Longer than the steps of a run together may take.
constexpr int kRunTimeoutMs = 120000;
constexpr int kPollMs = 20;
const QString kBusyTitle = QStringLiteral("Please wait...");

// The shown top-level window with this title, nullptr when none.
QWidget* ShownWindow(const QString& title) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowTitle() == title) {
            return widget;
        }
    }
    return nullptr;
}

// The X window that shows `window` now: the toolkit makes a new one when a shown window's flags
// change (the busy window's "on top"), and the widget's own winId() keeps naming the first.
WindowId IdOf(const QWidget* window) {
    const QWindow* shown = window->windowHandle();
    return shown != nullptr ? static_cast<WindowId>(shown->winId()) : 0;
}

bool HasFocus(const QWidget* window) {
    return window != nullptr && x11::FocusedWindow() == IdOf(window);
}

// Whether the window manager stacks `upper` over `lower`.
bool StandsOver(const QWidget* upper, const QWidget* lower) {
    const std::vector<WindowId> order = x11::StackingOrder();
    const auto at = [&](const QWidget* window) {
        return std::find(order.begin(), order.end(), IdOf(window)) - order.begin();
    };
    const auto upperAt = at(upper);
    return upperAt < static_cast<long>(order.size()) && upperAt > at(lower);
}

// The managed windows from the bottom up, by title, and the one with the focus.
std::string DescribeDisplay() {
    std::ostringstream text;
    const WindowId focused = x11::FocusedWindow();
    text << "stacked from the bottom up:";
    for (const WindowId id : x11::StackingOrder()) {
        QString title = QStringLiteral("(not the program's)");
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && IdOf(widget) == id) {
                title = widget->windowTitle();
            }
        }
        text << "\n  " << title.toStdString() << (id == focused ? "  <- has the focus" : "");
    }
    return text.str();
}

using Step = testing_support::UserScript::Step;

// Types `keys` once the window titled `window` has the keyboard focus.
Step TypeIn(const QString& window, const std::string& keys) {
    return {[window] { return HasFocus(ShownWindow(window)); }, [keys] { x11::TypeKeys(keys); },
            "\"" + window.toStdString() + "\" with the focus, to type " + keys};
}

// Answers the dialog titled `title` with `keys` once it has the focus and, with `overBusy`, stands
// over the shown busy window.
Step Answer(const QString& title, const std::string& keys, bool overBusy) {
    const std::string what = "\"" + title.toStdString() + "\" with the focus" +
                             (overBusy ? ", over \"Please wait...\"" : "");
    return {[title, overBusy] {
                QWidget* dialog = ShownWindow(title);
                if (!HasFocus(dialog)) {
                    return false;
                }
                QWidget* busy = ShownWindow(kBusyTitle);
                return !overBusy || (busy != nullptr && StandsOver(dialog, busy));
            },
            [keys] { x11::TypeKeys(keys); }, what};
}

// Picks `folder` in the destination chooser once it has the focus.
Step ChooseDestination(const std::string& folder) {
    const QString title = QStringLiteral("Sélectionnez le répertoire de destination");
    return {[title] { return HasFocus(ShownWindow(title)); },
            [title, folder] {
                auto* chooser = qobject_cast<QFileDialog*>(ShownWindow(title));
                ASSERT_NE(chooser, nullptr);
                auto* name = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                ASSERT_NE(name, nullptr);
                name->setText(QString::fromStdString(folder));
                // Through QDialog, whose accept() is public; the chooser's own runs.
                static_cast<QDialog*>(chooser)->accept();
            },
            "the destination chooser with the focus"};
}

class DesktopFocus : public ::testing::Test {
protected:
    void SetUp() override {
        vireo::ResetProgramState();
        vireo::LoadIconSet();
        left_ = tree_.CreateDir("gauche");
        right_ = tree_.CreateDir("droite");
        tree_.CreateFile("droite/c.txt", "c");
        platform::OverrideKnownFolder(platform::KnownFolder::Documents, right_);
        vireo::Profile = {"P", left_};
        ASSERT_TRUE(vireo::CreateMainWindow(left_, "P"));
        main_ = ShownWindow(QString::fromStdString(platform::WindowTitle(ids::kMainWindow)));
        ASSERT_NE(main_, nullptr);
        vireo::EnableKeyboard();
        platform::DiscardPendingEvents();
        // The user makes the right panel active with Tab and selects c.txt there.
        Run({TypeIn(main_->windowTitle(), "Tab")});
        ASSERT_EQ(vireo::ActivePanel, vireo::kRightPanel);
        ASSERT_EQ(platform::FocusedControl(), ids::kRightList);
    }
    void TearDown() override {
        platform::CloseWindowById(ids::kMainWindow);
        platform::OverrideKnownFolder(platform::KnownFolder::Documents, std::nullopt);
        platform::SetAddressOpenerForTests({});
        platform::DiscardPendingEvents();
    }

    // Runs the main loop's dispatch while the user takes the steps, until the last one has
    // acted and everything it led to is over.
    static void Run(std::vector<Step> steps) {
        testing_support::UserScript user(std::move(steps), DescribeDisplay);
        const auto over = [&] {
            return (user.Finished() || user.GaveUp()) && !platform::HasPendingEvents() &&
                   ShownWindow(kBusyTitle) == nullptr && !platform::IsWindowOpen(ids::kAboutWindow);
        };
        bool aboutAskedToClose = false;
        QDeadlineTimer deadline(kRunTimeoutMs);
        while (!over() && !deadline.hasExpired()) {
            // A user who gave up leaves About through a close request, which ends its loop.
            if (user.GaveUp() && platform::IsWindowOpen(ids::kAboutWindow) && !aboutAskedToClose) {
                aboutAskedToClose = true;
                platform::Event close;
                close.kind = platform::EventKind::CloseRequest;
                close.window = ids::kAboutWindow;
                platform::PostEvent(close);
            }
            if (platform::WaitForEventFor(kPollMs) != platform::EventKind::None) {
                vireo::DispatchEvent();
            }
        }
        EXPECT_TRUE(over()) << DescribeDisplay();
    }

    void SelectOnRight(const std::vector<std::string>& names) {
        platform::SetFileListFolder(ids::kRightList, right_);
        for (int row = 0; row < platform::FileListRowCount(ids::kRightList); ++row) {
            const std::string name = platform::FileListRowName(ids::kRightList, row);
            platform::SetFileListRowSelected(
                ids::kRightList, row, std::find(names.begin(), names.end(), name) != names.end());
        }
        vireo::UpdatePanelLabels(vireo::kRightPanel);
    }

    // The steps after an operation: the main window has the focus again, in the right list,
    // and the next key (Shift+Delete) asks about the right panel, which stays the active one.
    std::vector<Step> AndThenTheKeysActOnTheRightPanel() {
        return {
            {[this] { return HasFocus(main_) && QApplication::activeWindow() == main_; },
             [] {
                 EXPECT_EQ(platform::FocusedControl(), ids::kRightList);
                 x11::TypeKeys("shift+Delete");
             },
             "the main window with the focus again, in the right list"},
            Answer(QStringLiteral("Confirmez"), "Escape", false),
        };
    }

    static void ExpectTheRightPanelStillActive() {
        EXPECT_EQ(vireo::ActivePanel, vireo::kRightPanel);
        EXPECT_TRUE(platform::IsToolbarButtonToggled(ids::kCmdToggleActivePanel));
    }

    testing_support::TempTree tree_;
    std::string left_;
    std::string right_;
    QWidget* main_ = nullptr;
};

std::vector<Step> Then(std::vector<Step> first, const std::vector<Step>& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

TEST_F(DesktopFocus, ACopyFailureStandsOverTheBusyWindowAndTheFocusComesBack) {
    // A folder holds the place of the copied file.
    const std::string destination = tree_.CreateDir("vers");
    tree_.CreateFile("vers/c.txt/dedans.txt");
    SelectOnRight({"c.txt"});
    Run(Then(
        {
            TypeIn(main_->windowTitle(), "F5"),
            ChooseDestination(destination),
            Answer(QStringLiteral("Erreur!"), "Return", true),
            Answer(QStringLiteral("Copie de fichiers"), "Return", false),
        },
        AndThenTheKeysActOnTheRightPanel()));
    ExpectTheRightPanelStillActive();
    EXPECT_TRUE(tree_.Exists("droite/c.txt"));
}

TEST_F(DesktopFocus, AFailedMoveStandsOverTheBusyWindowAndTheFocusComesBack) {
    const std::string destination = tree_.CreateDir("vers");
    tree_.CreateFile("vers/c.txt", "déjà là");
    SelectOnRight({"c.txt"});
    Run(Then(
        {
            TypeIn(main_->windowTitle(), "F6"),
            ChooseDestination(destination),
            Answer(QStringLiteral("Erreur!"), "Return", true),
            Answer(QStringLiteral("Déplacement de fichiers"), "Return", false),
        },
        AndThenTheKeysActOnTheRightPanel()));
    ExpectTheRightPanelStillActive();
    EXPECT_EQ(tree_.Read("vers/c.txt"), "déjà là");
}

TEST_F(DesktopFocus, DeleteAndRecycleFailuresStandOverTheBusyWindow) {
    for (const char* keys : {"shift+Delete", "Delete"}) {
        SCOPED_TRACE(keys);
        // Gone from the disk while the list still shows it: neither can remove it.
        const std::string gone = tree_.CreateFile("droite/parti.txt");
        SelectOnRight({"parti.txt"});
        ASSERT_TRUE(std::filesystem::remove(gone));
        Run(Then(
            {
                TypeIn(main_->windowTitle(), keys),
                Answer(QStringLiteral("Confirmez"), "Return", false),
                Answer(QStringLiteral("Erreur!"), "Return", true),
            },
            AndThenTheKeysActOnTheRightPanel()));
        ExpectTheRightPanelStillActive();
        EXPECT_TRUE(tree_.Exists("droite/c.txt"));
    }
}

TEST_F(DesktopFocus, ADropsQuestionStandsOverTheBusyWindowAndEnterAnswersWhatItShows) {
    const std::string dropped = tree_.CreateFile("gauche/c.txt", "la nouvelle");
    SelectOnRight({});
    const auto drop = [dropped] {
        platform::Event event;
        event.kind = platform::EventKind::FilesDropped;
        event.window = ids::kMainWindow;
        event.source = ids::kRightList;
        event.droppedFiles = {dropped};
        platform::PostEvent(event);
    };
    Run(Then(
        {
            {[this] { return HasFocus(main_); }, drop, "the main window with the focus"},
            // Enter says Yes, the question's default: the file is replaced.
            Answer(QStringLiteral("FICHIER EXISTANT"), "Return", true),
        },
        AndThenTheKeysActOnTheRightPanel()));
    ExpectTheRightPanelStillActive();
    EXPECT_EQ(tree_.Read("droite/c.txt"), "la nouvelle");
    EXPECT_FALSE(tree_.Exists("gauche/c.txt"));
}

TEST_F(DesktopFocus, AfterAFailedLinksMessageAboutHasTheKeyboardAgain) {
    platform::SetAddressOpenerForTests([](const std::string&) { return false; });
    const QString about = QStringLiteral("A propos de Korvel Vireo");
    const auto openAbout = [] {
        platform::Event command;
        command.kind = platform::EventKind::MenuEvent;
        command.window = ids::kMainWindow;
        command.source = ids::kCmdAbout;
        platform::PostEvent(command);
    };
    Run({
        {[this] { return HasFocus(main_); }, openAbout, "the main window with the focus"},
        // Tab from "Fermer" to the web link, Enter follows it.
        TypeIn(about, "Tab Return"),
        Answer(QStringLiteral("Connexion..."), "Return", false),
        // Escape closes About only if About has the keyboard.
        TypeIn(about, "Escape"),
    });
    EXPECT_FALSE(platform::IsWindowOpen(ids::kAboutWindow));
}

}  // namespace
