// The toolkit layer as a person (or a screen reader) meets it: toggle button 19 through any
// way of pressing it, the view-mode menu's marks, the text requester's caret, the file
// choosers' French columns.
#include <gtest/gtest.h>

#include <QAbstractProxyModel>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/ids.h"
#include "app/state.h"
#include "commands/event_loop.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/menus.h"
#include "platform/qt/french_file_view.h"
#include "platform/qt/registry.h"
#include "platform/toolbar.h"
#include "platform/toolkit.h"
#include "platform/windows.h"
#include "support/main_window_scene.h"
#include "support/temp_tree.h"
#include "ui/icon_set.h"
#include "ui/main_window.h"

namespace {

// Long enough for any loaded machine; only reached when a dialog never shows.
constexpr int kGuardMs = 20000;

// ---- Toggle button 19 -------------------------------------------------------------------

class ToggleButton : public testing_support::MainWindowScene {
protected:
    // Pairs the platform's toolbar entries with the QToolBar's actions by index, so entry i and
    // action i have to stand for the same button. Gives nullptr when the window has no bar, when
    // no entry carries the command or when the widget found is not a QToolButton. The main window
    // has to be open.
    static QToolButton* Button(int command) {
        auto* bar = platform::detail::WindowWidget(ids::kMainWindow)->findChild<QToolBar*>();
        for (int i = 0; bar != nullptr && i < platform::ToolbarEntryCount(); ++i) {
            if (platform::ToolbarEntryCommand(i) == command) {
                return qobject_cast<QToolButton*>(bar->widgetForAction(bar->actions().at(i)));
            }
        }
        return nullptr;
    }

    // Runs every queued command as the main loop would; returns how many were command 19.
    static int RunQueuedToggles() {
        // The toolkit gets its turn first, so that what a press still has pending there can reach
        // the queue before the count begins.
        platform::ProcessPendingToolkitEvents();
        int toggles = 0;
        // A wait of 0 ends the loop once nothing is queued. The event is copied before
        // DispatchEvent runs, so the count does not depend on what a handler does to the current
        // event.
        while (platform::WaitForEventFor(0) != platform::EventKind::None) {
            const platform::Event event = platform::CurrentEvent();
            toggles += event.kind == platform::EventKind::MenuEvent &&
                               event.source == ids::kCmdToggleActivePanel
                           ? 1
                           : 0;
            vireo::DispatchEvent();
        }
        return toggles;
    }

    // Which side is active is held in three places: the platform's toggle state, Qt's checked
    // state and the program's ActivePanel. Checking each against the expected side shows which one
    // fell out of step.
    static void ExpectAgrees(bool rightActive) {
        EXPECT_EQ(platform::IsToolbarButtonToggled(ids::kCmdToggleActivePanel), rightActive);
        EXPECT_EQ(Button(ids::kCmdToggleActivePanel)->isChecked(), rightActive);
        EXPECT_EQ(vireo::ActivePanel, rightActive ? vireo::kRightPanel : vireo::kLeftPanel);
    }
};

TEST_F(ToggleButton, EveryWayOfPressingItRunsTheCommandOnceAndKeepsTheActivePanelInStep) {
    QToolButton* button = Button(ids::kCmdToggleActivePanel);
    ASSERT_NE(button, nullptr);
    // Qt keeps ownership of the interface, so the test does not delete it.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(accessible, nullptr);
    QAccessibleActionInterface* actions = accessible->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));

    struct Way {
        const char* name;
        std::function<void()> press;
    };
    // The accessible ways call the button's action interface directly, while the mouse and the key
    // go through Qt's event handling. The lambdas refer to this test's locals and must not outlive
    // them.
    const Way ways[] = {
        {"accessible toggle",
         [&] { actions->doAction(QAccessibleActionInterface::toggleAction()); }},
        {"accessible press", [&] { actions->doAction(QAccessibleActionInterface::pressAction()); }},
        {"mouse", [&] { QTest::mouseClick(button, Qt::LeftButton); }},
        {"keyboard", [&] { QTest::keyClick(button, Qt::Key_Space); }},
    };
    bool rightActive = false;
    ExpectAgrees(rightActive);
    // Two presses take `rightActive` from false to true and back, so each way begins at the left
    // panel. A press that queued the command twice would count 2, and one that changed just the
    // check mark would count 0.
    for (const Way& way : ways) {
        // Each way once from the left and once from the right.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(way.name);
            way.press();
            rightActive = !rightActive;
            EXPECT_EQ(RunQueuedToggles(), 1);
            ExpectAgrees(rightActive);
        }
    }
}

// ---- The view-mode menu ------------------------------------------------------------------

QMenu* MenuWidget(int menu) {
    // Menus are top-level widgets even while hidden, so the menu is found without being opened. A
    // widget lacking the property reads as 0, which is why the type is tested too; that test also
    // makes the static_cast valid.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->property("kvMenu").toInt() == menu && qobject_cast<QMenu*>(widget)) {
            return static_cast<QMenu*>(widget);
        }
    }
    return nullptr;
}

// Pixels that differ from the item's background in the image column at the item's left (past
// the menu's frame, before the text).
int MarkPixels(const QImage& image, const QRect& item, int column) {
    // The sample comes from the item's own right end, at mid-height, so an item painted in another
    // colour is still compared with itself. It has to fall on a spot free of text.
    const QColor background = image.pixelColor(item.right() - 2, item.center().y());
    int ink = 0;
    // The item's first and last rows are left out, since QRect::bottom() is the last row inside:
    // with top 10 and height 20, y runs from 11 to 28.
    for (int y = item.top() + 1; y < item.bottom(); ++y) {
        for (int x = item.left() + 2; x < item.left() + column; ++x) {
            const QColor c = image.pixelColor(x, y);
            const int difference = std::abs(c.red() - background.red()) +
                                   std::abs(c.green() - background.green()) +
                                   std::abs(c.blue() - background.blue());
            // The three channel differences are summed, so slight shading does not count as ink:
            // 20 off in each channel gives 60 and is ignored, 21 gives 63 and counts.
            ink += difference > 60 ? 1 : 0;
        }
    }
    return ink;
}

using ViewModeMenu = testing_support::MainWindowScene;

TEST_F(ViewModeMenu, OnlyTheCurrentModeCarriesAMarkAndTheOthersShowNothing) {
    QMenu* menu = MenuWidget(ids::kViewModeMenu);
    ASSERT_NE(menu, nullptr);
    const int items[] = {ids::kCmdLargeIcons, ids::kCmdSmallIcons, ids::kCmdListMode,
                         ids::kCmdDetailsMode};
    // At start, then after each choice, as SetViewMode moves the mark.
    for (int current : {ids::kCmdDetailsMode, ids::kCmdSmallIcons, ids::kCmdLargeIcons}) {
        // Each item is set on every pass, so the mark of the previous mode is explicitly taken
        // away.
        for (int item : items) {
            platform::SetMenuItemChecked(ids::kViewModeMenu, item, item == current);
        }
        // The menu is never popped up here, so it is given its size before the picture and the
        // item rectangles are taken.
        menu->adjustSize();
        const QImage image = menu->grab().toImage();
        // The scanned column follows the style's icon size: with 16 pixels it is 20, and
        // MarkPixels looks at offsets 2 to 19 from the item's left edge.
        const int column = menu->style()->pixelMetric(QStyle::PM_SmallIconSize) + 4;
        const QList<QAction*> actions = menu->actions();
        // Actions and `items` are matched by index, so the array has to list the menu's entries in
        // their order and be as long as the menu.
        for (int i = 0; i < static_cast<int>(actions.size()); ++i) {
            const QRect rect = menu->actionGeometry(actions[i]);
            const int ink = MarkPixels(image, rect, column);
            if (items[i] == current) {
                EXPECT_GT(ink, 0) << "item " << items[i] << " is current and shows no mark";
            } else {
                EXPECT_EQ(ink, 0) << "item " << items[i] << " is not current, shown with " << ink
                                  << " marked pixels (current " << current << ")";
            }
        }
    }
}

// ---- The text requester ------------------------------------------------------------------

// Calls `inside` with the requester's field once the requester is shown with the focus in it.
void WhenRequesterShows(const std::function<void(QLineEdit*)>& inside) {
    // AskForText blocks in the dialog's own event loop, so the timer has to be started before that
    // call and does its work from inside the loop. `inside` is captured by copy because this
    // function returns before the first tick.
    auto* poll = new QTimer(qApp);
    auto* guard = new QElapsedTimer;
    guard->start();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, guard, inside] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        auto* field = dialog ? dialog->findChild<QLineEdit*>() : nullptr;
        // Visibility alone is not enough: the focus may arrive a little later, and the tests'
        // checks of caret and selection are about the field as the user finds it.
        if (field != nullptr && field->isVisible() && field->hasFocus()) {
            // The timer is running its own signal here, so it is deleted later rather than at
            // once. `guard` has no parent and is freed in whichever branch ends the polling.
            poll->deleteLater();
            delete guard;
            inside(field);
        } else if (guard->elapsed() > kGuardMs) {
            poll->deleteLater();
            delete guard;
            ADD_FAILURE() << "the requester did not show with the focus in its field";
            if (dialog != nullptr) {
                // Closing the dialog lets the blocked AskForText return, so the test fails instead
                // of hanging.
                dialog->reject();
            }
        }
    });
    poll->start(10);
}

TEST(TextRequester, OpensWithTheCaretAfterTheProposalAndNothingSelected) {
    platform::SetDialogResponder({});
    WhenRequesterShows([](QLineEdit* field) {
        EXPECT_EQ(field->text(), "rapport");
        EXPECT_FALSE(field->hasSelectedText())
            << "selected: " << field->selectedText().toStdString();
        // "rapport" has 7 characters, so position 7 is its end. Had the proposal been selected,
        // the first typed character would have replaced it and the result would be "-2024".
        EXPECT_EQ(field->cursorPosition(), 7);
        QTest::keyClicks(field, "-2024");
        QTest::keyClick(field, Qt::Key_Return);
    });
    EXPECT_EQ(platform::AskForText("Renommer", "Saisissez le nouveau nom :", "rapport"),
              "rapport-2024")
        << "typing adds to the proposal";
}

TEST(TextRequester, AReaderHearsThePromptAsTheFieldsNameAndFindsItsLabel) {
    platform::SetDialogResponder({});
    for (const char* prompt : {"Saisissez le nouveau nom :", "Saisissez le nom de votre dossier"}) {
        SCOPED_TRACE(prompt);
        // Filled by the callback while AskForText is blocked and compared after it returns, so
        // both have to be declared outside the callback.
        std::string name;
        std::vector<std::pair<QAccessible::Role, std::string>> labels;
        WhenRequesterShows([&](QLineEdit* field) {
            if (QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(field)) {
                name = reader->text(QAccessible::Name).toStdString();
                for (const auto& [label, relation] : reader->relations(QAccessible::Label)) {
                    labels.emplace_back(label->role(),
                                        label->text(QAccessible::Name).toStdString());
                }
            }
            QTest::keyClick(field, Qt::Key_Escape);
        });
        // Escape cancels the requester, which gives the empty text and not the proposal.
        EXPECT_EQ(platform::AskForText("Renommer", prompt, "rapport"), "");
        EXPECT_EQ(name, prompt);
        const std::vector<std::pair<QAccessible::Role, std::string>> promptLabel{
            {QAccessible::StaticText, prompt}};
        // Comparing the whole list also demands that there is exactly one label, with the role of
        // static text.
        EXPECT_EQ(labels, promptLabel);
    }
}

// ---- The file choosers ---------------------------------------------------------------------

TEST(FileChooser, WritesSizesDatesAndFoldersInFrenchWhateverTheEnvironmentSays) {
    // On a French system the expected texts could appear without UseFrenchFileView having done
    // anything.
    ASSERT_NE(QLocale::system().language(), QLocale::French)
        << "this test runs in a non-French environment to mean something";
    testing_support::TempTree tree;
    tree.CreateFile("profil.ini", std::string(100, 'x'));
    tree.CreateDir("Albums");

    QFileDialog dialog(nullptr, "Choisir", QString::fromStdString(tree.Root()));
    platform::detail::UseFrenchFileView(dialog);
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
    ASSERT_NE(dialog.proxyModel(), nullptr);
    // Raw facts are read from the source model, displayed texts through the proxy over it.
    auto* files = qobject_cast<QFileSystemModel*>(dialog.proxyModel()->sourceModel());
    ASSERT_NE(files, nullptr);
    const QModelIndex folder = files->index(QString::fromStdString(tree.Root()));
    const QModelIndex file = files->index(QString::fromStdString(tree.Path("profil.ini")));
    const QModelIndex albums = files->index(QString::fromStdString(tree.Path("Albums")));
    ASSERT_TRUE(file.isValid() && albums.isValid() && folder.isValid());
    // The model reads the entries' details on its own thread.
    QDeadlineTimer deadline(kGuardMs);
    // An index can be valid before its details are known, hence the wait for both size and folder
    // flag. qWait keeps the event loop running, which the model needs to take in its thread's
    // results.
    while (!(files->size(file) == 100 && files->isDir(albums)) && !deadline.hasExpired()) {
        QTest::qWait(10);
    }
    ASSERT_EQ(files->size(file), 100);

    // Moves to the wanted column in the source model first, then maps to the proxy, whose text is
    // what the chooser displays. Columns are 0 name, 1 size, 2 type and 3 date.
    const auto cell = [&](const QModelIndex& source, int column) {
        return dialog.proxyModel()
            ->mapFromSource(source.siblingAtColumn(column))
            .data(Qt::DisplayRole)
            .toString();
    };
    const QLocale french(QLocale::French, QLocale::France);
    EXPECT_EQ(cell(file, 1), "100 octets");
    // The expected date is made from the model's own timestamp, so the time at which the test runs
    // does not matter.
    EXPECT_EQ(cell(file, 3), french.toString(files->lastModified(file), QLocale::ShortFormat));
    EXPECT_EQ(cell(albums, 1), "");
    EXPECT_EQ(cell(albums, 2), "Dossier");
    EXPECT_EQ(cell(file, 0), "profil.ini");
    EXPECT_EQ(dialog.proxyModel()->headerData(0, Qt::Horizontal).toString(), "Nom")
        << "Qt's own French texts (qt6-translations-l10n) are loaded";
}

}  // namespace
