// The folder a command acts in is the one its panel's list shows, asked of the list, whatever
// the panel's path field says: here the field names a decoy folder that holds an item of the
// same name, and only the list's folder may change.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/ids.h"
#include "fileops/copy.h"
#include "fileops/delete_recycle.h"
#include "fileops/move.h"
#include "fileops/rename_newfolder.h"
#include "fileops_scene.h"
#include "platform/controls.h"

namespace {

using fileops_test::Scene;
using fileops_test::Snapshot;

struct FolderCase {
    const char* what;
    std::function<void(Scene&)> answer;
    void (*command)(vireo::PanelPair);
    // The tree afterwards, from the tree before.
    std::function<void(Snapshot&)> expected;
};

TEST(PanelFolder, EveryCommandActsInTheFolderItsListShows) {
    const FolderCase cases[] = {
        {"delete", [](Scene& s) { s.dialogs.AnswerYes(); }, vireo::AskThenDelete,
         [](Snapshot& tree) { tree.erase("source/a.txt"); }},
        {"rename", [](Scene& s) { s.dialogs.AnswerText("b"); }, vireo::RenameItem,
         [](Snapshot& tree) {
             tree["source/b.txt"] = tree["source/a.txt"];
             tree.erase("source/a.txt");
         }},
        {"copy", [](Scene& s) { s.dialogs.AnswerText(s.target); }, vireo::CopySelection,
         [](Snapshot& tree) { tree["cible/a.txt"] = tree["source/a.txt"]; }},
        {"move", [](Scene& s) { s.dialogs.AnswerText(s.target); }, vireo::MoveSelection,
         [](Snapshot& tree) {
             tree["cible/a.txt"] = tree["source/a.txt"];
             tree.erase("source/a.txt");
         }},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s;
        s.tree.CreateFile("source/a.txt", "celui de la liste");
        const std::string decoy = s.tree.CreateDir("leurre");
        s.tree.CreateFile("leurre/a.txt", "le leurre");
        ASSERT_TRUE(s.Select(vireo::kLeftPanel, {"a.txt"}));
        platform::SetControlText(vireo::kLeftPanel.pathField, decoy);
        Snapshot expected = s.All();
        c.expected(expected);
        c.answer(s);

        c.command(vireo::kLeftPanel);

        EXPECT_EQ(s.All(), expected);
    }
}

}  // namespace
