// The file list's own keys, what it keeps of the keys its window delivers, and how the details
// view lets cut texts be read.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QHelpEvent>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

#include "filelist_fixture.h"
#include "platform/keys.h"

namespace {

using filelist_test::FileListFixture;
using filelist_test::kList;
using filelist_test::kWindow;
using platform::ControlEventType;
using platform::EventKind;

// Sends key presses to a details list over a small folder and checks the folder it then shows and
// the events it queued. SetUp fills the tree before Create, which lists it, and then gives the
// current view the focus. FocusRow puts a row in focus and empties the queue, so that what
// TakeEvents returns after a Press stems from that key. The later tests turn to geometry: the area
// of the focused row, tooltips over cut cells, and which columns fit at a given width.
class FileListKeys : public FileListFixture {
protected:
    void SetUp() override {
        FileListFixture::SetUp();
        tree_.CreateDir("dossier");
        tree_.CreateFile("fichier.txt");
        Create(tree_.Root());
        List()->CurrentView()->setFocus();
    }

    // The row becomes the current one, as the arrow keys make it.
    void FocusRow(const std::string& name) {
        // Selecting adds to the selection, so rows focused earlier in a test may stay selected;
        // the focus moves to this one.
        platform::SetFileListRowSelected(kList, RowOf(name), true);
        // Asking for the selection makes the view take over what the program selected; the next
        // key press then finds this row as its current one.
        List()->Selection();
        TakeEvents();
    }

    void Press(Qt::Key key, Qt::KeyboardModifiers held = Qt::NoModifier) {
        QTest::keyClick(List()->CurrentView(), key, held);
    }
};

TEST_F(FileListKeys, BackspaceGoesUpAsTheParentRowDoes) {
    const std::string inner = tree_.Path("dossier/");
    // The final slash matters: without it the last part of the text would be read as a file
    // pattern for the root.
    platform::SetFileListFolder(kList, inner);
    TakeEvents();
    Press(Qt::Key_Backspace);
    EXPECT_EQ(platform::FileListFolder(kList), tree_.Root());
    EXPECT_EQ(Count(TakeEvents(), ControlEventType::Change), 1);

    // The drive list has no parent.
    platform::SetFileListFolder(kList, "");
    // Empties the queue, so that the zero counted below speaks of the key press alone.
    TakeEvents();
    Press(Qt::Key_Backspace);
    EXPECT_EQ(platform::FileListFolder(kList), "");
    EXPECT_EQ(Count(TakeEvents(), ControlEventType::Change), 0);
}

TEST_F(FileListKeys, EnterOnAFolderRowStaysWithTheListWhenTheWindowDeliversEnter) {
    // From here both the list and the window have a claim on Enter; the row in focus decides who
    // gets it.
    platform::DeliverKeyStrokes(kWindow, {{platform::Key::Enter}});
    FocusRow("dossier");
    Press(Qt::Key_Return);
    EXPECT_EQ(platform::FileListFolder(kList), tree_.Path("dossier/"));
    std::vector<platform::Event> events = TakeEvents();
    EXPECT_EQ(Count(events, ControlEventType::Change), 1);
    // The folder change must be the sole effect: a key event beside it would make the program act
    // on the same press again.
    for (const auto& event : events) {
        EXPECT_NE(event.kind, EventKind::KeyPressed);
    }

    // A file row leaves Enter to the window, which hands it to the program.
    platform::SetFileListFolder(kList, tree_.Root());
    FocusRow("fichier.txt");
    // The keypad key arrives with its own modifier, yet the expected stroke is a bare Enter, the
    // same as for the main key.
    Press(Qt::Key_Enter, Qt::KeypadModifier);
    events = TakeEvents();
    // Exactly one event also means that no double click is reported beside the key.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, EventKind::KeyPressed);
    EXPECT_EQ(events[0].source, kList);
    EXPECT_EQ(events[0].key, platform::KeyStroke{platform::Key::Enter});

    // Alt+Enter is the window's on any row.
    platform::DeliverKeyStrokes(kWindow, {{platform::Key::Enter, platform::kAlt}});
    // A folder row on purpose: plain Enter would open it, so an unchanged folder shows that Alt
    // made the difference.
    FocusRow("dossier");
    Press(Qt::Key_Return, Qt::AltModifier);
    events = TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].key, (platform::KeyStroke{platform::Key::Enter, platform::kAlt}));
    EXPECT_EQ(platform::FileListFolder(kList), tree_.Root());
}

TEST_F(FileListKeys, WithoutDeliveryEnterOnAFileOnlyReportsADoubleClick) {
    FocusRow("fichier.txt");
    Press(Qt::Key_Return);
    const std::vector<platform::Event> events = TakeEvents();
    EXPECT_EQ(Count(events, ControlEventType::LeftDoubleClick), 1);
    EXPECT_EQ(platform::FileListFolder(kList), tree_.Root());
}

TEST_F(FileListKeys, TheFocusedRowAreaIsScrolledIntoSight) {
    for (int i = 0; i < 200; ++i) {
        tree_.CreateFile("f" + std::to_string(1000 + i) + ".txt");
    }
    // SetUp listed the folder before these files existed, so it is listed again; 203 rows do not
    // fit into a height of 400.
    platform::SetFileListFolder(kList, tree_.Root());
    const int last = platform::FileListRowCount(kList) - 1;
    platform::SetFileListRowSelected(kList, last, true);
    // This call scrolls the row into sight, so the view's rectangles must be read after it.
    const platform::Geometry area = platform::FileListFocusedRowArea(kList);
    QAbstractItemView* view = List()->CurrentView();
    const QModelIndex focused = view->model()->index(List()->FocusRow(), 0);
    ASSERT_EQ(focused.row(), last);
    const QRect row = view->visualRect(focused);
    EXPECT_TRUE(view->viewport()->rect().contains(row.center())) << "scrolled to the row";
    // The area is given in the window's coordinates, while visualRect counts from the viewport,
    // hence the mapping.
    const QPoint topLeft = view->viewport()->mapTo(view->window(), row.topLeft());
    EXPECT_EQ(area.y, topLeft.y());
    EXPECT_EQ(area.height, row.height());
    EXPECT_GT(area.width, 0);

    // Without a focused row: the list itself.
    platform::SetFileListRowSelected(kList, last, false);
    // Deselecting takes the list's focus row away; the view's own current index is cleared as
    // well, so that neither names a row.
    view->setCurrentIndex({});
    const platform::Geometry whole = platform::FileListFocusedRowArea(kList);
    EXPECT_EQ(whole.width, 600);
    EXPECT_EQ(whole.height, 400);
}

TEST_F(FileListKeys, ColumnTitlesHaveTooltipsAndCutCellsShowTheirTextWhole) {
    QHeaderView* header = List()->Details()->header();
    for (int column = 0; column < 4; ++column) {
        EXPECT_EQ(header->model()->headerData(column, Qt::Horizontal, Qt::ToolTipRole),
                  header->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole))
            << column;
    }

    // A 20-pixel column cuts any type; a wide one cuts none.
    platform::SetFileListColumnWidth(kList, platform::kColumnType, 20);
    platform::filelist::DetailsView* view = List()->Details();
    const QModelIndex cell = view->model()->index(RowOf("fichier.txt"), platform::kColumnType);
    const QString type = cell.data().toString();
    // An empty type would equal the empty string tipAt returns for no tip, and the check would
    // prove nothing.
    ASSERT_FALSE(type.isEmpty());
    // The tip shown for the cell; none when the view leaves the request to the toolkit.
    const auto tipAt = [view](const QModelIndex& index) {
        // Looked up at each call, because the column width changes between the two calls.
        const QPoint at = view->visualRect(index).center();
        QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->viewport(), &help);
        // Both conditions are needed: the tip of the first call may still be visible at the
        // second, where the unaccepted event tells that none was asked for.
        return help.isAccepted() && QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(tipAt(cell), type);
    platform::SetFileListColumnWidth(kList, platform::kColumnType, 300);
    EXPECT_EQ(tipAt(cell), QString());
}

TEST_F(FileListKeys, AtTheStartingWidthsTheColumnsBeyondSightAreBehindAScrollBar) {
    struct Case {
        int listWidth;
        int nameWidth;
        int wholeColumns;  // shown from their left to their right edge
        bool scrollBar;
    };
    // The main window's two lists at its starting size.
    const Case cases[] = {{499, 400, 2, true}, {498, 150, 4, false}};
    // With 400 for the name and 80 for each other column, the right edges lie at 400, 480, 560 and
    // 640, so two fit into 499. With 150 they end at 390, and all four fit into 498.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listWidth);
        platform::MoveControl(kList, 0, 0, c.listWidth, 515);
        platform::SetFileListColumnWidth(kList, platform::kColumnName, c.nameWidth);
        platform::filelist::DetailsView* view = List()->Details();
        QScrollBar* sideways = view->horizontalScrollBar();
        // The scroll bar appears or goes when the view lays itself out, which needs the event loop
        // to run.
        ASSERT_TRUE(QTest::qWaitFor([&] { return sideways->isVisible() == c.scrollBar; }, 5000));
        int whole = 0;
        for (int column = 0; column < 4; ++column) {
            const int right = view->header()->sectionViewportPosition(column) +
                              view->header()->sectionSize(column);
            whole += right <= view->viewport()->width() ? 1 : 0;
        }
        EXPECT_EQ(whole, c.wholeColumns);
        if (c.scrollBar) {
            // Right arrow scrolls sideways to the cut columns, as the mouse can.
            Press(Qt::Key_Right);
            Press(Qt::Key_Right);
            EXPECT_GT(sideways->value(), 0);
            // Section positions shift with the scroll value, so the view returns to its left edge.
            view->horizontalScrollBar()->setValue(0);
        }
    }
}

}  // namespace
