// What a screen reader finds in the windows: a name on every control, the lists' rows with
// their size, type and date, links as links, the progress window as an alert.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "about/about_window.h"
#include "app/ids.h"
#include "app/state.h"
#include "fileops/progress_window.h"
#include "platform/events.h"
#include "platform/filelist.h"
#include "platform/files.h"
#include "platform/statusbar.h"
#include "platform/windows.h"
#include "support/temp_tree.h"
#include "support/toolkit_probe.h"
#include "ui/icon_set.h"
#include "ui/main_window.h"

using testing_support::AccessibleItem;
using testing_support::AccessibleNode;

namespace {

// Roles of what a user reads or acts on; containers, separators and grips need no name.
const std::set<std::string> kNamedRoles = {
    "Window", "AlertMessage", "ToolBar", "Button", "CheckBox",    "StaticText", "Graphic",
    "Link",   "EditableText", "List",    "Tree",   "ProgressBar", "StatusBar",
};

// "Role 'name'" of every object that should be named and is not.
std::vector<std::string> Unnamed(int window) {
    // An empty result means every object with one of these roles has a name; objects with other
    // roles are passed over, so a role missing from the set is never reported.
    std::vector<std::string> unnamed;
    for (const AccessibleNode& node : testing_support::AccessibleTreeOf(window)) {
        if (kNamedRoles.count(node.role) != 0 && node.name.empty()) {
            unnamed.push_back(node.role + " of control " + std::to_string(node.control));
        }
    }
    return unnamed;
}

// Opens the main window over a temporary folder holding one subfolder and one five-byte file, so
// the tests can expect exact names and sizes.
class AccessibilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP leaves SetUp and the test body is not run, but TearDown is, so its calls are
        // also made when no window was created.
        if (!testing_support::ReadersSeeTheToolkit()) {
            GTEST_SKIP() << "this system's accessibility does not show what a reader would find";
        }
        vireo::ResetProgramState();
        vireo::LoadIconSet();
        left_ = tree_.CreateDir("gauche");
        tree_.CreateDir("gauche/sous");
        tree_.CreateFile("gauche/notes.txt", "12345");
        // Redirected before the window is created, so that creation already finds the temporary
        // folder in place of the user's own Documents.
        platform::OverrideKnownFolder(platform::KnownFolder::Documents, left_);
        ASSERT_TRUE(vireo::CreateMainWindow(left_, "P"));
        platform::DiscardPendingEvents();
    }
    void TearDown() override {
        platform::CloseWindowById(ids::kMainWindow);
        platform::OverrideKnownFolder(platform::KnownFolder::Documents, std::nullopt);
        platform::DiscardPendingEvents();
    }

    // The pointer leads into the caller's vector, so that vector must outlive it: keep the items
    // in a named variable, as the tests do, and do not pass a temporary.
    static const AccessibleItem* Cell(const std::vector<AccessibleItem>& items, int row,
                                      int column) {
        for (const AccessibleItem& item : items) {
            if (item.row == row && item.column == column) {
                return &item;
            }
        }
        return nullptr;
    }

    // Looks the row up by name because the order of the rows is not fixed here; gives the first
    // match, or -1 when no row has that name.
    static int RowNamed(int list, const std::string& name) {
        for (int row = 0; row < platform::FileListRowCount(list); ++row) {
            if (platform::FileListRowName(list, row) == name) {
                return row;
            }
        }
        return -1;
    }

    testing_support::TempTree tree_;
    std::string left_;
};

TEST_F(AccessibilityTest, EveryControlOfTheMainWindowHasAName) {
    EXPECT_EQ(Unnamed(ids::kMainWindow), std::vector<std::string>{});
    // The status bar's fields are drawn, so its description reads them, and follows them.
    const auto statusBar = [] {
        // Reads the tree afresh at each call, so the check after SetStatusFieldText sees the new
        // text; without a status bar the blank node fails the name check.
        for (const AccessibleNode& node : testing_support::AccessibleTreeOf(ids::kMainWindow)) {
            if (node.role == "StatusBar") {
                return node;
            }
        }
        return AccessibleNode{};
    };
    EXPECT_EQ(statusBar().name, "Barre d'état");
    // rfind with position 0 can match only at the start, so a result of 0 means the description
    // begins with this text.
    EXPECT_EQ(statusBar().description.rfind("Korvel Vireo, ", 0), 0u) << statusBar().description;
    platform::SetStatusFieldText(ids::kMainStatusBar, 2, "Envoi de fichiers à la corbeille",
                                 platform::kFieldRaised);
    // The comma on both sides shows that field 2 is read between two others, as a separate part of
    // the description.
    EXPECT_NE(statusBar().description.find(", Envoi de fichiers à la corbeille, "),
              std::string::npos);
}

TEST_F(AccessibilityTest, RowsOfBothListsTellNameSizeTypeAndDate) {
    // The left list shows details, the right one large icons: both describe their rows.
    for (int list : {ids::kLeftList, ids::kRightList}) {
        SCOPED_TRACE(list);
        const std::vector<AccessibleItem> items = testing_support::AccessibleItemsOf(list);
        const AccessibleItem* parent = Cell(items, 0, 0);
        ASSERT_NE(parent, nullptr);
        EXPECT_EQ(parent->name, "..");
        EXPECT_EQ(parent->description, "Dossier parent");

        const AccessibleItem* file = Cell(items, RowNamed(list, "notes.txt"), 0);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->name, "notes.txt");
        EXPECT_EQ(file->description.rfind("Taille : 5 octets, Type : ", 0), 0u)
            << file->description;
        EXPECT_NE(file->description.find(", Modifié le : "), std::string::npos);

        const AccessibleItem* folder = Cell(items, RowNamed(list, "sous"), 0);
        ASSERT_NE(folder, nullptr);
        // Starting with the type proves that the size part, which comes first for a file, is left
        // out.
        EXPECT_EQ(folder->description.rfind("Type : ", 0), 0u) << "a folder has no size";
    }

    // In the details view the other columns are cells of the row as well, under their titles.
    const std::vector<AccessibleItem> details = testing_support::AccessibleItemsOf(ids::kLeftList);
    std::vector<std::string> titles;
    for (const AccessibleItem& item : details) {
        // Column titles come as items of row -1, in the same list as the cells.
        if (item.row == -1) {
            titles.push_back(item.name);
        }
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Nom", "Taille", "Type", "Modifié le"}));
    const AccessibleItem* size = Cell(details, RowNamed(ids::kLeftList, "notes.txt"), 1);
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->name, "5 octets");
}

TEST_F(AccessibilityTest, TheAboutWindowNamesEverythingAndOffersItsLinksAsLinks) {
    // Has to be queued before ShowAboutWindow, since the checks run while that call has the window
    // open; the close request posted at the end lets it return.
    testing_support::RunSoon([] {
        EXPECT_EQ(Unnamed(ids::kAboutWindow), std::vector<std::string>{});
        int links = 0;
        for (const AccessibleNode& node : testing_support::AccessibleTreeOf(ids::kAboutWindow)) {
            if (node.control == ids::kAboutWebLink || node.control == ids::kAboutMailLink) {
                EXPECT_EQ(node.role, "Link") << node.control;
                ++links;
            }
            if (node.control == ids::kAboutText) {
                EXPECT_EQ(node.name.find('\r'), std::string::npos) << "read by lines";
            }
        }
        // Without this count a missing link would go unnoticed, as its role check would never run.
        EXPECT_EQ(links, 2);
        platform::Event close;
        close.kind = platform::EventKind::CloseRequest;
        close.window = ids::kAboutWindow;
        platform::PostEvent(close);
    });
    vireo::ShowAboutWindow();
}

TEST_F(AccessibilityTest, TheProgressWindowIsAnAlertThatSaysItsMessage) {
    const int window = vireo::ShowProgressWindow("Copie des fichiers en cours...");
    ASSERT_GE(window, 0);
    const std::vector<AccessibleNode> nodes = testing_support::AccessibleTreeOf(window);
    // Guards nodes[0], which stands for the window itself and must carry the message with the
    // request to wait added after it.
    ASSERT_FALSE(nodes.empty());
    EXPECT_EQ(nodes[0].role, "AlertMessage");
    EXPECT_EQ(nodes[0].name, "Copie des fichiers en cours... Patientez s'il vous plaît...");
    EXPECT_EQ(Unnamed(window), std::vector<std::string>{});
    vireo::CloseProgressWindow(window);
}

}  // namespace
