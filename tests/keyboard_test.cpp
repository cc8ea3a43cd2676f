// The main window's keys, pressed as the user presses them: each sends its toolbar command to
// the panel the user is in, Tab is toggle button 19, the menu keys open the focused list's popup.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/colours.h"
#include "app/ids.h"
#include "app/state.h"
#include "commands/dispatch_table.h"
#include "commands/event_loop.h"
#include "commands/key_table.h"
#include "platform/controls.h"
#include "platform/events.h"
#include "platform/filelist.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/menus.h"
#include "platform/toolbar.h"
#include "platform/windows.h"
#include "support/private_home.h"
#include "support/scripted_dialogs.h"
#include "support/temp_tree.h"
#include "support/toolkit_probe.h"
#include "ui/icon_set.h"
#include "ui/main_window.h"

using platform::EventKind;
using platform::Key;
using platform::KeyStroke;

namespace {

// The recycle bin that a recycle by key reaches.
const testing_support::PrivateHome kHome("keyboard");

constexpr KeyStroke kTab{Key::Tab};
constexpr KeyStroke kEnter{Key::Enter};
constexpr KeyStroke kMenuKey{Key::Menu};
constexpr KeyStroke kShiftF10{Key::F10, platform::kShift};
constexpr KeyStroke kShiftDelete{Key::Delete, platform::kShift};

// ---- The table ---------------------------------------------------------------------------

TEST(KeyTable, EachKeySendsItsToolbarCommandFromWhereItMayBePressed) {
    // A focus of -1 means that no control has it, and a command of 0 that the key sends nothing.
    struct Case {
        KeyStroke stroke;
        int focused;
        int command;
    };
    const Case cases[] = {
        {{Key::F5}, ids::kLeftList, ids::kCmdCopy},
        {{Key::F5}, -1, ids::kCmdCopy},
        {{Key::F6}, ids::kRightList, ids::kCmdMove},
        {{Key::F7}, ids::kLeftPath, ids::kCmdNewFolder},
        {{Key::F2}, ids::kRightList, ids::kCmdRename},
        {{Key::Delete}, ids::kLeftList, ids::kCmdRecycle},
        {kShiftDelete, ids::kRightList, ids::kCmdDelete},
        {{Key::Enter, platform::kAlt}, ids::kLeftList, ids::kCmdProperties},
        {kEnter, ids::kRightList, ids::kCmdOpen},
        {{Key::F1}, -1, ids::kCmdHelp},
        {kTab, ids::kLeftPath, ids::kCmdToggleActivePanel},
        {{Key::F6, platform::kShift}, ids::kLeftList, ids::kCmdRestoreKey},
        {{Key::F6, platform::kShift}, -1, ids::kCmdRestoreKey},
        {{Key::F5, platform::kShift}, ids::kRightList, ids::kCmdCopyVerifyKey},
        // What removes or opens items acts only on what a list with the focus shows.
        {{Key::Delete}, ids::kLeftPath, 0},
        {kShiftDelete, -1, 0},
        {kEnter, ids::kRightPath, 0},
        // Other modifiers make other keys, which send nothing.
        {{Key::Delete, platform::kControl}, ids::kLeftList, 0},
        {{Key::F5, platform::kControl}, ids::kLeftList, 0},
        {{Key::F3}, ids::kLeftList, 0},
        {{Key::Escape}, ids::kLeftList, 0},
        // The backup tools, from anywhere in the main window; a letter alone is the lists'
        // type-ahead.
        {{Key::F2, platform::kShift}, ids::kLeftList, ids::kCmdCompare},
        {{Key::LetterV, platform::kAlt}, ids::kRightList, ids::kCmdVersions},
        {{Key::LetterF, platform::kControl}, -1, ids::kCmdSearch},
        {{Key::LetterF}, ids::kLeftList, 0},
        {{Key::LetterV, platform::kControl}, ids::kLeftList, 0},
    };
    // CommandOfKey decides from the stroke and the focused control alone, so the whole table is
    // checked without a window. A failing row is named by its numbers, since the loop gives no
    // other hint.
    for (const Case& c : cases) {
        EXPECT_EQ(vireo::CommandOfKey(c.stroke, c.focused), c.command)
            << "key " << static_cast<int>(c.stroke.key) << "+" << c.stroke.modifiers << " in "
            << c.focused;
    }
}

// ---- Real key presses on the real window ---------------------------------------------------

class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The active panel and the profile are global and outlive a test, so each test starts by
        // putting them back. This has to come before the profile and the window are set up below.
        vireo::ResetProgramState();
        vireo::LoadIconSet();
        left_ = tree_.CreateDir("gauche");
        tree_.CreateDir("gauche/sous");
        tree_.CreateFile("gauche/a.txt");
        tree_.CreateFile("gauche/b.txt");
        right_ = tree_.CreateDir("droite");
        tree_.CreateFile("droite/c.txt");
        // The right panel opens on the Documents folder, so pointing that folder at right_ is what
        // puts c.txt in its list. It has to be done before the window is created, and it keeps the
        // user's real documents out of the tests.
        platform::OverrideKnownFolder(platform::KnownFolder::Documents, right_);
        vireo::Profile = {"P", left_};
        ASSERT_TRUE(vireo::CreateMainWindow(left_, "P"));
        platform::ActivateWindowById(ids::kMainWindow);
        // The tests send real key presses, which go to whichever window is active. Without this
        // wait the first ones could land elsewhere.
        ASSERT_TRUE(testing_support::WaitUntilActive(ids::kMainWindow));
        vireo::EnableKeyboard();
        // Creating and activating the window leaves events behind. They are dropped so that a
        // test's first pass through the queue sees only what its own key caused.
        platform::DiscardPendingEvents();
        ASSERT_EQ(platform::FocusedControl(), ids::kLeftList) << "the active panel's list";
    }
    void TearDown() override {
        // A test that failed early may leave a popup open, so both are hidden, shown or not,
        // before the window they belong to is closed.
        for (int menu : {ids::kLeftPopupMenu, ids::kRightPopupMenu}) {
            platform::HideMenu(menu);
        }
        platform::CloseWindowById(ids::kMainWindow);
        // The override is global too; nullopt removes it, so the next test does not start with a
        // folder that is about to be deleted.
        platform::OverrideKnownFolder(platform::KnownFolder::Documents, std::nullopt);
        platform::DiscardPendingEvents();
    }

    // Presses the key and handles what follows as the main loop does, up to the first command
    // other than 19 (not run: it is returned, -1 when none came), or to the end of the queue.
    static int PressAndTakeCommand(const KeyStroke& stroke) {
        testing_support::PressKeyAsUser(stroke);
        // A wait of 0 does not block: it takes the next queued event, or gives None when the queue
        // is empty, which ends the loop.
        while (platform::WaitForEventFor(0) != EventKind::None) {
            const platform::Event& event = platform::CurrentEvent();
            // A key pressed in the inactive panel's list sends the toggle first and its own
            // command after it. The toggle therefore has to be run here, or the panel would not
            // have switched by the time the real command is returned.
            if (event.kind == EventKind::MenuEvent && event.source != ids::kCmdToggleActivePanel) {
                // Returned without being dispatched, so no dialog opens and no file changes.
                // Events queued behind it stay there for the next loop to handle.
                return event.source;
            }
            vireo::DispatchEvent();
        }
        return -1;
    }

    // Presses the key and runs everything it leads to, as the main loop does.
    static void Press(const KeyStroke& stroke) {
        // The command really runs here, dialogs included, before this returns. A test whose key
        // leads to a question has to script the answer first.
        testing_support::PressKeyAsUser(stroke);
        RunQueued();
    }

    static void MakeActive(vireo::PanelPair panel) {
        // The button only switches sides, so clicking it when the wanted panel is already active
        // would move away from it.
        if (vireo::ActivePanel != panel) {
            platform::ClickToolbarButton(ids::kCmdToggleActivePanel);
            RunQueued();
        }
        ASSERT_EQ(vireo::ActivePanel, panel);
    }

    // Gives the row's index from 0, or -1 when the list shows no such name. Rows are looked up by
    // name because their order, and the \"..\" row, depend on the list.
    static int RowNamed(int list, const std::string& name) {
        for (int row = 0; row < platform::FileListRowCount(list); ++row) {
            if (platform::FileListRowName(list, row) == name) {
                return row;
            }
        }
        return -1;
    }

    // The row becomes the selection and the focus, as a click on it makes it; the list's
    // reports refresh its panel's fields.
    static void SelectOnly(int list, const std::string& name) {
        // Earlier tests steps may have left other rows selected, and a command works on the whole
        // selection, so it is emptied before the one row is chosen.
        for (int row = 0; row < platform::FileListRowCount(list); ++row) {
            platform::SetFileListRowSelected(list, row, false);
        }
        // The name has to be in the list: the index from RowNamed is passed on without a check.
        platform::SetFileListRowSelected(list, RowNamed(list, name), true);
        platform::FocusControl(list);
        // The reports have to be handled before a key is pressed, so that the panel's fields match
        // the new selection and the next key's events stand alone in the queue.
        RunQueued();
    }

    static void RunQueued() {
        // Events posted while another is being handled are taken as well, because the loop ends
        // only when the queue is found empty.
        while (platform::WaitForEventFor(0) != EventKind::None) {
            vireo::DispatchEvent();
        }
    }

    // Answers the program's questions without a user. Tests queue the answers beforehand and count
    // the questions asked through Requests().
    testing_support::ScriptedDialogs dialogs_;
    // The folders on disk go away with this member, which happens after TearDown has closed the
    // window that shows them.
    testing_support::TempTree tree_;
    std::string left_;
    std::string right_;
};

TEST_F(KeyboardTest, EachKeyReachesItsCommandOnThePanelOfTheFocusedList) {
    struct Case {
        KeyStroke stroke;
        int command;
    };
    const Case keys[] = {
        {{Key::F5}, ids::kCmdCopy},
        {{Key::F6}, ids::kCmdMove},
        {{Key::F7}, ids::kCmdNewFolder},
        {{Key::F2}, ids::kCmdRename},
        {{Key::Delete}, ids::kCmdRecycle},
        {kShiftDelete, ids::kCmdDelete},
        {kEnter, ids::kCmdOpen},
        {{Key::Enter, platform::kAlt}, ids::kCmdProperties},
        {{Key::F6, platform::kShift}, ids::kCmdRestoreKey},
        {{Key::F5, platform::kShift}, ids::kCmdCopyVerifyKey},
    };
    // Each key from each list, with either panel active: the command acts on the panel the
    // user is in, which the toolbar then shows as active.
    for (const vireo::PanelPair focused : {vireo::kLeftPanel, vireo::kRightPanel}) {
        // Ten keys from two lists with two active panels make 40 combinations. In half of them the
        // focus is in the inactive panel, and those are the ones where the key has to switch
        // panels first.
        for (const vireo::PanelPair active : {vireo::kLeftPanel, vireo::kRightPanel}) {
            for (const Case& c : keys) {
                SCOPED_TRACE(testing::Message() << "command " << c.command << ", focus in "
                                                << focused.list << ", active " << active.list);
                // The order matters: switching panels moves the focus to the newly active list, so
                // the list under test gets the focus afterwards.
                MakeActive(active);
                SelectOnly(focused.list, focused == vireo::kLeftPanel ? "a.txt" : "c.txt");
                // The command is taken and not run, so a.txt and c.txt are still there for the
                // next combination, even after the delete keys.
                ASSERT_EQ(PressAndTakeCommand(c.stroke), c.command);
                EXPECT_EQ(vireo::ActivePanel, focused);
                EXPECT_EQ(platform::IsToolbarButtonToggled(ids::kCmdToggleActivePanel),
                          focused == vireo::kRightPanel);
                // Builds the event the toolbar sends for this command and asks the dispatcher
                // which panel it would go to. That checks the target without carrying out the
                // operation.
                platform::Event command;
                command.kind = EventKind::MenuEvent;
                command.source = c.command;
                EXPECT_EQ(vireo::RouteOf(command).panel, focused);
                EXPECT_EQ(platform::FocusedControl(), focused.list);
            }
        }
    }
}

TEST_F(KeyboardTest, KeysOutsideTheListsActOnTheActivePanelAndHelpOnNone) {
    MakeActive(vireo::kRightPanel);
    // The left path field has the focus while the right panel is active, so the two possible
    // targets differ and the check below can tell them apart.
    platform::FocusControl(ids::kLeftPath);
    EXPECT_EQ(PressAndTakeCommand({Key::F7}), ids::kCmdNewFolder);
    EXPECT_EQ(vireo::ActivePanel, vireo::kRightPanel) << "no list had the focus";
    EXPECT_EQ(PressAndTakeCommand({Key::Delete}), -1) << "nothing is removed from a path field";
    // Help belongs to no panel: pressing it in the inactive list switches nothing.
    SelectOnly(ids::kLeftList, "a.txt");
    // The same situation as an F5 or F7 pressed in the inactive list, which would switch to the
    // left panel; help has to leave the right one active.
    EXPECT_EQ(PressAndTakeCommand({Key::F1}), ids::kCmdHelp);
    EXPECT_EQ(vireo::ActivePanel, vireo::kRightPanel);
}

TEST_F(KeyboardTest, TabIsToggleButton19AndTakesTheFocusToTheNewActiveList) {
    // What the user can see of the active panel, gathered in one value, so that Tab and a click
    // can be compared as wholes. The focus is not part of it and is checked on its own after Tab.
    struct State {
        vireo::PanelPair active;
        bool pressed;
        std::string toolTip;
        platform::Rgb leftCaption;
        platform::Rgb rightCaption;
    };
    const auto now = [] {
        return State{vireo::ActivePanel,
                     platform::IsToolbarButtonToggled(ids::kCmdToggleActivePanel),
                     platform::ToolbarButtonToolTip(ids::kCmdToggleActivePanel),
                     platform::ControlBackground(ids::kLeftCaption),
                     platform::ControlBackground(ids::kRightCaption)};
    };
    const auto same = [](const State& a, const State& b) {
        return a.active == b.active && a.pressed == b.pressed && a.toolTip == b.toolTip &&
               a.leftCaption == b.leftCaption && a.rightCaption == b.rightCaption;
    };
    const State start = now();
    // The tooltip names the panel the button would switch to, not the active one: with the left
    // panel active it speaks of the right.
    ASSERT_EQ(start.toolTip, "Activer la barre d'outils pour l'explorateur de droite");

    Press(kTab);
    const State afterTab = now();
    EXPECT_EQ(afterTab.active, vireo::kRightPanel);
    EXPECT_TRUE(afterTab.pressed);
    EXPECT_EQ(afterTab.toolTip, "Activer la barre d'outils pour l'explorateur de gauche");
    EXPECT_EQ(afterTab.rightCaption, colours::kActiveCaption);
    EXPECT_EQ(afterTab.leftCaption, colours::kInactiveCaption);
    EXPECT_EQ(platform::FocusedControl(), ids::kRightList);

    // A click on the button makes exactly what Tab made, both ways.
    platform::ClickToolbarButton(ids::kCmdToggleActivePanel);
    RunQueued();
    // The right panel is active after the Tab above, so the first click has to return to the
    // starting state and the second to reach the state Tab made.
    EXPECT_TRUE(same(now(), start));
    platform::ClickToolbarButton(ids::kCmdToggleActivePanel);
    RunQueued();
    EXPECT_TRUE(same(now(), afterTab));

    // From a path field too; and a second Tab comes back to the start.
    platform::FocusControl(ids::kRightPath);
    Press(kTab);
    EXPECT_TRUE(same(now(), start));
    EXPECT_EQ(platform::FocusedControl(), ids::kLeftList);
    // Two presses cancel each other, so the left panel and its list end up where they were.
    Press(kTab);
    Press(kTab);
    EXPECT_TRUE(same(now(), start));
    EXPECT_EQ(platform::FocusedControl(), ids::kLeftList);
}

TEST_F(KeyboardTest, MenuKeysOpenTheFocusedListsPopupUnderThePopupsRules) {
    struct Case {
        int list;
        std::vector<std::string> selected;  // in this order; the focus ends on the last one
        bool shown;
    };
    const Case cases[] = {
        {ids::kLeftList, {}, false},
        {ids::kLeftList, {".."}, false},
        {ids::kLeftList, {"..", "a.txt"}, false},  // the first selected row is ".."
        {ids::kLeftList, {"a.txt"}, true},
        {ids::kLeftList, {"sous"}, true},
        {ids::kRightList, {"c.txt"}, true},  // the right panel's own menu, whichever is active
    };
    // Both keys run through the same cases, since they are two ways to ask for the same popup.
    for (const KeyStroke& key : {kMenuKey, kShiftF10}) {
        for (const Case& c : cases) {
            const int menu = c.list == ids::kLeftList ? ids::kLeftPopupMenu : ids::kRightPopupMenu;
            SCOPED_TRACE(testing::Message() << "list " << c.list << ", " << c.selected.size()
                                            << " selected, key " << static_cast<int>(key.key));
            // The cases share one window, so the selection of the previous case is cleared first;
            // the first case relies on this to have nothing selected.
            for (int row = 0; row < platform::FileListRowCount(c.list); ++row) {
                platform::SetFileListRowSelected(c.list, row, false);
            }
            // Selecting \"..\" and then a.txt leaves the focus on a.txt, yet no popup may open:
            // the rule looks at the first selected row, not at the focused one.
            for (const std::string& name : c.selected) {
                platform::SetFileListRowSelected(c.list, RowNamed(c.list, name), true);
            }
            platform::FocusControl(c.list);
            // The reports of these selections are dropped, so that Press handles only what the key
            // itself leads to.
            platform::DiscardPendingEvents();
            Press(key);
            EXPECT_EQ(platform::IsMenuShown(menu), c.shown);
            // The other panel's popup has to stay closed, which catches a key that opens the
            // active panel's menu instead of the focused list's.
            EXPECT_FALSE(platform::IsMenuShown(menu == ids::kLeftPopupMenu ? ids::kRightPopupMenu
                                                                           : ids::kLeftPopupMenu));
            // The left panel is active from SetUp and no case changes that, so the right list's
            // case shows that a popup, unlike a command key, leaves the active panel alone.
            EXPECT_EQ(vireo::ActivePanel, vireo::kLeftPanel) << "a popup switches no panel";
            if (c.shown) {
                // Opened just below the focused row, across from it: from its left edge, unless
                // the screen's edge pushed the menu back to the left.
                const platform::Geometry row = platform::FileListFocusedRowArea(c.list);
                const platform::Geometry opened =
                    testing_support::MenuAreaIn(menu, ids::kMainWindow);
                // The vertical place is exact: a row at y 60 that is 20 high puts the menu at 80.
                // Horizontally the two lines below only ask that menu and row overlap, which
                // leaves room for a push from the screen's edge.
                EXPECT_EQ(opened.y, row.y + row.height);
                EXPECT_GT(opened.x + opened.width, row.x);
                EXPECT_LE(opened.x, row.x + row.width);
            }
            // A menu left open would still count as shown in the next case, even where none may
            // open.
            platform::HideMenu(menu);
        }
    }
}

TEST_F(KeyboardTest, EnterOpensAFolderRowInTheListAndAFileRowAsTheToolbarDoes) {
    SelectOnly(ids::kLeftList, "sous");
    // The result -1 means the queue was handled to its end, so the folder change the list reported
    // has already reached the path field when it is read below.
    EXPECT_EQ(PressAndTakeCommand(kEnter), -1) << "the list opens a folder row itself";
    EXPECT_EQ(platform::FileListFolder(ids::kLeftList), tree_.Path("gauche/sous/"));
    EXPECT_EQ(platform::ControlText(ids::kLeftPath), tree_.Path("gauche/sous/"))
        << "reported as a change";

    // Backspace goes back up, as the ".." row does.
    Press({Key::Backspace});
    EXPECT_EQ(platform::FileListFolder(ids::kLeftList), left_);
    EXPECT_EQ(platform::ControlText(ids::kLeftPath), left_);

    SelectOnly(ids::kLeftList, "..");
    EXPECT_EQ(PressAndTakeCommand(kEnter), -1);
    EXPECT_EQ(platform::FileListFolder(ids::kLeftList), tree_.Root());

    // The \"..\" row led to the tree's root, which has no b.txt, so the list is put back on the
    // left folder first.
    platform::SetFileListFolder(ids::kLeftList, left_);
    SelectOnly(ids::kLeftList, "b.txt");
    EXPECT_EQ(PressAndTakeCommand(kEnter), ids::kCmdOpen);
}

TEST_F(KeyboardTest, DeleteRemovesWhatTheFocusedListShowsNotTheOtherPanelsSelection) {
    // The left panel is active and has a row selected; the user then works in the right list.
    SelectOnly(ids::kLeftList, "a.txt");
    SelectOnly(ids::kRightList, "c.txt");
    // The answer has to be waiting before the key, because Press does not return until the
    // deletion and its question are over.
    dialogs_.AnswerYes();
    Press(kShiftDelete);
    ASSERT_EQ(dialogs_.Requests().size(), 1u);
    EXPECT_FALSE(tree_.Exists("droite/c.txt"));
    EXPECT_TRUE(tree_.Exists("gauche/a.txt"));
    EXPECT_EQ(vireo::ActivePanel, vireo::kRightPanel);
}

TEST_F(KeyboardTest, AfterAnOperationTheFocusIsBackWhereTheUserWasAndKeysActThere) {
    // Posts the event a drop from outside would cause, with a new file from the left folder, and
    // handles it at once. It takes the destination only to fit the table of operations; the drop
    // goes to the folder the right list shows.
    const auto dropOnRightList = [&](const std::string&) {
        platform::Event drop;
        drop.kind = EventKind::FilesDropped;
        drop.window = ids::kMainWindow;
        drop.source = ids::kRightList;
        drop.droppedFiles = {tree_.CreateFile("gauche/lache.txt")};
        platform::PostEvent(drop);
        RunQueued();
    };
    struct Case {
        const char* operation;
        std::function<void(const std::string& destination)> run;
    };
    const Case cases[] = {
        {"copy",
         [&](const std::string& destination) {
             dialogs_.AnswerText(destination);
             Press({Key::F5});
         }},
        {"move",
         [&](const std::string& destination) {
             dialogs_.AnswerText(destination);
             Press({Key::F6});
         }},
        {"recycle",
         [&](const std::string&) {
             dialogs_.AnswerYes();
             Press({Key::Delete});
         }},
        {"delete",
         [&](const std::string&) {
             dialogs_.AnswerYes();
             Press(kShiftDelete);
         }},
        {"drop", dropOnRightList},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        // Move, recycle and delete take c.txt away, so each round makes it again, and setting the
        // folder afterwards makes the list read it.
        tree_.CreateFile("droite/c.txt");
        platform::SetFileListFolder(ids::kRightList, right_);
        MakeActive(vireo::kRightPanel);
        SelectOnly(ids::kRightList, "c.txt");
        ASSERT_EQ(platform::FocusedControl(), ids::kRightList);

        // Each operation gets a folder of its own, such as vers-copy and vers-move, so a file left
        // by one round cannot collide with the next.
        c.run(tree_.CreateDir(std::string("vers-") + c.operation));
        // The window manager makes the main window active again once the operation's windows
        // are gone.
        platform::ActivateWindowById(ids::kMainWindow);
        ASSERT_TRUE(testing_support::WaitUntilActive(ids::kMainWindow));
        EXPECT_EQ(platform::FocusedControl(), ids::kRightList);

        // The next key acts on the panel the user is in, which stays the active one.
        dialogs_.Clear();
        dialogs_.AnswerNo();
        Press(kShiftDelete);
        EXPECT_EQ(vireo::ActivePanel, vireo::kRightPanel);
        EXPECT_EQ(dialogs_.Requests().size(), 1u);
        dialogs_.Clear();
    }
}

TEST_F(KeyboardTest, AKeyHeldDownCountsOnce) {
    SelectOnly(ids::kLeftList, "a.txt");
    // Holding a key makes the system repeat it, and each repeat of F7 would otherwise ask for
    // another folder.
    testing_support::HoldKeyAsUser({Key::F7}, 5);
    int presses = 0;
    while (platform::WaitForEventFor(0) != EventKind::None) {
        // The events are counted and not dispatched, so no command runs and no dialog opens.
        presses += platform::CurrentEvent().kind == EventKind::KeyPressed ? 1 : 0;
    }
    EXPECT_EQ(presses, 1);
}

TEST_F(KeyboardTest, ToolbarButtonsNameTheirKeysInTheirDescriptions) {
    // The descriptions can only be read through the system's accessibility service, so without it
    // the test is skipped rather than failed.
    if (!testing_support::ReadersSeeTheToolkit()) {
        GTEST_SKIP() << "this system's accessibility does not show the toolbar's buttons";
    }
    EXPECT_EQ(vireo::KeyNameOfCommand(ids::kCmdDelete), "Maj+Suppr");
    EXPECT_EQ(vireo::KeyNameOfCommand(ids::kCmdSelectAll), "Ctrl+A");
    // An empty name means that the command has no key, and its button's description then gets no
    // brackets.
    EXPECT_EQ(vireo::KeyNameOfCommand(ids::kCmdDeselectAll), "");
    bool toggleFound = false;
    Press(kTab);  // button 19's tooltip changes; its key stays named
    // Buttons are recognised by their accessible name, and nodes with other names are passed over.
    // After the Tab above, the toggle is listed under its text for going back to the left panel.
    for (const auto& node : testing_support::AccessibleTreeOf(ids::kMainWindow)) {
        if (node.name == "Copier les fichiers sélectionnés vers...") {
            EXPECT_EQ(node.description, "Copier les fichiers sélectionnés vers... (F5)");
        } else if (node.name == "Supprimer définitivement les fichiers sélectionnés") {
            EXPECT_EQ(node.description,
                      "Supprimer définitivement les fichiers sélectionnés (Maj+Suppr)");
        } else if (node.name == "Sélectionner tous les fichiers") {
            EXPECT_EQ(node.description, node.name + " (Ctrl+A)") << "the lists' own key";
        } else if (node.name == "Désélectionner tous les fichiers") {
            EXPECT_EQ(node.description, node.name) << "a button without a key";
        } else if (node.name == "Activer la barre d'outils pour l'explorateur de gauche") {
            toggleFound = true;
            EXPECT_EQ(node.description, node.name + " (Tab)");
        }
    }
    // Shows that the walk really reached the toolbar, since the checks inside the loop run only
    // for names that were found.
    EXPECT_TRUE(toggleFound);
    EXPECT_EQ(platform::ToolbarButtonToolTip(ids::kCmdCopy),
              "Copier les fichiers sélectionnés vers...")
        << "the tooltip keeps its own text";
}

}  // namespace
