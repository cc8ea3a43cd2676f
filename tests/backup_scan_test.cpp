// The tree scan service under the backup tools: a whole tree read on several threads, a large
// folder's entries shared out in slices, links never entered, one folder read on its own, and
// the stop.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "backup_fixture.h"
#include "platform/tree_scan.h"
#include "support/temp_tree.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

using backup_test::kBaseTime;
using backup_test::kSecond;
using backup_test::MakeFile;
using backup_test::Native;
using platform::ScanKind;
using testing_support::TempTree;

// More entries than one slice of the scan holds, so that several threads share the folder.
constexpr int kLargeFolder = 5000;

// Starts at 1 because entry 0 is the root itself. The map points into tree.entries, so the tree
// has to outlive it and stay unchanged.
std::map<std::string, const platform::ScanEntry*> ByPath(const platform::ScannedTree& tree) {
    std::map<std::string, const platform::ScanEntry*> entries;
    for (std::uint32_t i = 1; i < tree.entries.size(); ++i) {
        entries[tree.RelativePath(i)] = &tree.entries[i];
    }
    return entries;
}

TEST(TreeScan, ReadsEveryEntryOfALargeFolderAndWhatLiesBelowIt) {
    TempTree tree;
    for (int i = 0; i < kLargeFolder; ++i) {
        // Each file has its own time and a size from 0 to 96, so a status attached to the wrong
        // name shows: f100 has 3 bytes and a time of kBaseTime + 100 * kSecond.
        MakeFile(tree, "grand/f" + std::to_string(i),
                 std::string(static_cast<std::size_t>(i % 97), 'x'), kBaseTime + i * kSecond);
    }
    for (int i = 0; i < kLargeFolder; i += 1000) {
        MakeFile(tree, "grand/sous" + std::to_string(i) + "/dedans.txt", "abc");
    }
    platform::ScanProgress progress;
    const std::optional<platform::ScannedTree> scanned = platform::ScanTree(tree.Root(), progress);
    ASSERT_TRUE(scanned);
    EXPECT_EQ(scanned->unreadFolders, 0u);
    const auto entries = ByPath(*scanned);
    // The folder grand, its 5000 files, 5 subfolders (0 to 4000 by thousands) and the file in
    // each: 5011 in all, the root not counted.
    ASSERT_EQ(entries.size(), 1u + kLargeFolder + 5 + 5);
    for (int i = 0; i < kLargeFolder; ++i) {
        const auto it = entries.find(Native("grand/f" + std::to_string(i)));
        ASSERT_NE(it, entries.end()) << i;
        EXPECT_EQ(it->second->kind, ScanKind::File);
        EXPECT_EQ(it->second->size, i % 97);
        EXPECT_EQ(it->second->modified, kBaseTime + i * kSecond);
    }
    for (int i = 0; i < kLargeFolder; i += 1000) {
        const std::string folder = Native("grand/sous" + std::to_string(i));
        ASSERT_EQ(entries.at(folder)->kind, ScanKind::Folder);
        EXPECT_EQ(entries.at(folder)->children, 1u);
        EXPECT_EQ(entries.at(Native("grand/sous" + std::to_string(i) + "/dedans.txt"))->size, 3);
    }
    // Every folder's entries follow it, and name it as their folder.
    for (std::uint32_t i = 0; i < scanned->entries.size(); ++i) {
        const platform::ScanEntry& entry = scanned->entries[i];
        // A folder's entries take one unbroken run of indexes from firstChild. As each comes after
        // its folder, a single forward pass over the entries meets a parent before its children.
        for (std::uint32_t c = entry.firstChild; c < entry.firstChild + entry.children; ++c) {
            EXPECT_GT(c, i);
            EXPECT_EQ(scanned->entries[c].parent, i);
        }
    }
    // The progress counts what was found below the root, so it is one less than the number of
    // entries.
    EXPECT_EQ(progress.entries.load(), scanned->entries.size() - 1);
}

TEST(TreeScan, AStopGivesNothingAndAMissingRootGivesItsError) {
    TempTree tree;
    MakeFile(tree, "a/b.txt", "x");
    platform::ScanProgress stopped;
    // Set before the scan begins, so the outcome doesn't depend on how fast the threads run.
    stopped.stop = true;
    EXPECT_FALSE(platform::ScanTree(tree.Root(), stopped));
    platform::ScanProgress progress;
    const std::optional<platform::ScannedTree> missing =
        platform::ScanTree(tree.Path("nowhere"), progress);
    // Unlike a stop, a root that can't be read still gives a tree: the root entry alone, carrying
    // the error, which is also firstError.
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->entries.size(), 1u);
    EXPECT_EQ(missing->unreadFolders, 1u);
    EXPECT_TRUE(platform::IsNotFound(missing->firstError));
    EXPECT_EQ(missing->entries[0].error, missing->firstError);
}

#ifndef _WIN32
TEST(TreeScan, NeverEntersALinkToAFolder) {
    TempTree tree;
    MakeFile(tree, "vrai/a.txt", "x");
    // The target is relative to the link's own folder, here the root, so lien leads to vrai and
    // cassé to nothing.
    ASSERT_EQ(symlink("vrai", tree.Path("lien").c_str()), 0);
    ASSERT_EQ(symlink("nulle-part", tree.Path("cassé").c_str()), 0);
    platform::ScanProgress progress;
    const std::optional<platform::ScannedTree> scanned = platform::ScanTree(tree.Root(), progress);
    ASSERT_TRUE(scanned);
    const auto entries = ByPath(*scanned);
    // vrai, vrai/a.txt and the two links; entering lien would add a fifth, lien/a.txt.
    EXPECT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries.at("lien")->kind, ScanKind::Link);
    EXPECT_EQ(entries.at("lien")->children, 0u);
    EXPECT_EQ(entries.at("cassé")->kind, ScanKind::Link);
    EXPECT_EQ(entries.at("cassé")->size, 10);  // the link's own size: its target's name
}
#endif

TEST(ReadFolderEntries, GivesTheStatusOfTheNamesKeptOnly) {
    TempTree tree;
    MakeFile(tree, "rapport.odt", "12345", kBaseTime);
    MakeFile(tree, "autre.txt", "x");
    tree.CreateDir("rapport.d");
    std::vector<platform::FolderItem> items;
    std::vector<std::string> seen;
    const int error = platform::ReadFolderEntries(
        tree.Root(),
        [&](std::string_view name) {
            // The filter is asked about each name, and its answer decides whether the item is
            // kept: autre.txt is seen but gets no item.
            seen.emplace_back(name);
            return name.starts_with("rapport");
        },
        items);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(seen.size(), 3u);
    ASSERT_EQ(items.size(), 2u);
    // A folder is read in no promised order, so the items are looked up by name and not by
    // position.
    std::map<std::string, platform::FolderItem> byName;
    for (const platform::FolderItem& item : items) {
        byName[item.name] = item;
    }
    EXPECT_EQ(byName.at("rapport.odt").kind, ScanKind::File);
    EXPECT_EQ(byName.at("rapport.odt").size, 5);
    EXPECT_EQ(byName.at("rapport.odt").modified, kBaseTime);
    EXPECT_EQ(byName.at("rapport.d").kind, ScanKind::Folder);
    // Emptied so that the last check shows that neither failed call added an item.
    items.clear();
    const int missing = platform::ReadFolderEntries(
        tree.Path("nowhere"), [](std::string_view) { return true; }, items);
    EXPECT_TRUE(platform::IsNotFound(missing));
    // A file given as the folder counts as not found too, just as a missing path does.
    const int aFile = platform::ReadFolderEntries(
        tree.Path("autre.txt"), [](std::string_view) { return true; }, items);
    EXPECT_TRUE(platform::IsNotFound(aFile));
    EXPECT_TRUE(items.empty());
}

}  // namespace
