// The compare of two folders on real trees: each entry's state on both sides, the folders'
// counts of what differs below them, the names that pair, what cannot be read, and the
// background work's stop.
#include <gtest/gtest.h>

#include <string>

#include "backup/compare.h"
#include "backup/content_compare.h"
#include "backup_fixture.h"
#include "support/temp_tree.h"

namespace {

using backup::CompareState;
using backup::Side;
using backup_test::kBaseTime;
using backup_test::kSecond;
using backup_test::MakeFile;
using backup_test::NodeAt;
using testing_support::TempTree;

constexpr std::int64_t kHour = 3600 * kSecond;

// None puts no entry on that side. File and Folder use the same name, a/entry, so a case can set a
// file against a folder.
enum class Kind { None, File, Folder };

struct EntryShape {
    Kind kind = Kind::None;
    std::string content;
    // Signed, so a case can also place its entry before kBaseTime, as the one an hour back does.
    std::int64_t offset = 0;  // its time after kBaseTime
};

// One row of the table: what each side holds, the options, and what the compare should say. The
// expected state of a side whose kind is None is never checked, so those rows leave it as {}.
struct StateCase {
    const char* what;
    EntryShape left;
    EntryShape right;
    bool byContent;
    bool daylight;
    CompareState leftState;
    CompareState rightState;
    std::uint64_t differingInFolder;  // the count of the folder holding the entry
};

// GoogleTest finds this by argument-dependent lookup and prints the row's own words on a failure.
// The test names carry only an index, so this is what tells which case failed.
void PrintTo(const StateCase& c, std::ostream* out) {
    *out << c.what;
}

// Builds one side. Each branch leaves a folder "a" behind, so "a" always pairs and the test can
// read its count whatever the entry is.
void Make(TempTree& tree, const EntryShape& shape) {
    if (shape.kind == Kind::File) {
        MakeFile(tree, "a/entry", shape.content, kBaseTime + shape.offset);
    } else if (shape.kind == Kind::Folder) {
        // The folder holds one file, which adds its own difference to the count when the other
        // side has no such folder.
        MakeFile(tree, "a/entry/inside.txt", shape.content, kBaseTime + shape.offset);
    } else {
        tree.CreateDir("a");
    }
}

// Runs a compare that nobody stops: the progress is local and Stop() is never called on it, so a
// result is expected each time. The tests of a stop or of the progress figures call CompareFolders
// themselves.
backup::Comparison Compare(const TempTree& left, const TempTree& right,
                           const backup::CompareOptions& options = {}) {
    backup::Progress progress;
    std::optional<backup::Comparison> comparison =
        backup::CompareFolders(left.Root(), right.Root(), options, progress);
    EXPECT_TRUE(comparison.has_value());
    return std::move(*comparison);
}

class CompareStates : public ::testing::TestWithParam<StateCase> {};

// Builds both trees from the row, compares them, then checks three levels: the entry on each side
// that has one, the folder "a" above it, and the root. For "newer on the left", the left entry is
// 60 seconds later, so the states are NewerHere and OlderHere and both counts are 1.
TEST_P(CompareStates, GiveEachSideItsStateAndMarkTheFolder) {
    const StateCase& c = GetParam();
    TempTree left;
    TempTree right;
    Make(left, c.left);
    Make(right, c.right);
    backup::CompareOptions options;
    options.byContent = c.byContent;
    options.time.daylightShiftIsSame = c.daylight;
    const backup::Comparison comparison = Compare(left, right, options);
    // A side without the entry has no node to find under its path, so the lookup is made only
    // where the row puts something.
    if (c.left.kind != Kind::None) {
        const backup::CompareNode* node = NodeAt(comparison, Side::Left, "a/entry");
        ASSERT_NE(node, nullptr);
        // Compared through StateText so that a failure shows what it gives for the two states, not
        // bare enum numbers.
        EXPECT_EQ(backup::StateText(node->leftState), backup::StateText(c.leftState));
    }
    if (c.right.kind != Kind::None) {
        const backup::CompareNode* node = NodeAt(comparison, Side::Right, "a/entry");
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(backup::StateText(node->rightState), backup::StateText(c.rightState));
    }
    const backup::CompareNode* folder = comparison.FolderAt(Side::Left, "a");
    ASSERT_NE(folder, nullptr);
    // A pair is one node carrying both states, so looking it up from either side must give the
    // same address, not just equal values.
    EXPECT_EQ(folder, comparison.FolderAt(Side::Right, "a"));
    // A folder present on both sides stays Identical itself even when something below it differs;
    // the difference shows only in differingBelow.
    EXPECT_EQ(folder->leftState, CompareState::Identical);
    EXPECT_EQ(folder->differingBelow, c.differingInFolder);
    // "a" is the only entry at the top and is Identical, so it adds nothing of its own and the
    // root's count equals the folder's.
    EXPECT_EQ(comparison.Root().differingBelow, c.differingInFolder);
}

// The reference most rows start from: three bytes at exactly kBaseTime. A row's other side then
// differs only in what that row is about.
const EntryShape kFile{Kind::File, "abc", 0};

INSTANTIATE_TEST_SUITE_P(
    BySizeAndTime, CompareStates,
    ::testing::Values(
        StateCase{"identical", kFile, kFile, false, false, CompareState::Identical,
                  CompareState::Identical, 0},
        StateCase{"newer on the left",
                  {Kind::File, "abc", 60 * kSecond},
                  kFile,
                  false,
                  false,
                  CompareState::NewerHere,
                  CompareState::OlderHere,
                  1},
        StateCase{"older on the left, larger on the right",
                  kFile,
                  {Kind::File, "abcd", 60 * kSecond},
                  false,
                  false,
                  CompareState::OlderHere,
                  CompareState::NewerHere,
                  1},
        StateCase{"only on the left", kFile, {}, false, false, CompareState::OnlyHere, {}, 1},
        StateCase{"only on the right", {}, kFile, false, false, {}, CompareState::OnlyHere, 1},
        StateCase{"the same time, another size",
                  kFile,
                  {Kind::File, "abcd", 0},
                  false,
                  false,
                  CompareState::ContentDiffers,
                  CompareState::ContentDiffers,
                  1},
        StateCase{"other bytes of the same size and time cannot be seen",
                  kFile,
                  {Kind::File, "xyz", 0},
                  false,
                  false,
                  CompareState::Identical,
                  CompareState::Identical,
                  0},
        StateCase{"FAT's rounding",
                  {Kind::File, "abc", 1500 * kSecond / 1000},
                  kFile,
                  false,
                  false,
                  CompareState::Identical,
                  CompareState::Identical,
                  0},
        StateCase{"just past FAT's rounding",
                  {Kind::File, "abc", 2500 * kSecond / 1000},
                  kFile,
                  false,
                  false,
                  CompareState::NewerHere,
                  CompareState::OlderHere,
                  1},
        StateCase{"an hour apart",
                  {Kind::File, "abc", kHour},
                  kFile,
                  false,
                  false,
                  CompareState::NewerHere,
                  CompareState::OlderHere,
                  1},
        StateCase{"an hour apart across a daylight change",
                  {Kind::File, "abc", kHour},
                  kFile,
                  false,
                  true,
                  CompareState::Identical,
                  CompareState::Identical,
                  0},
        StateCase{"an hour back and FAT's rounding",
                  {Kind::File, "abc", -kHour - kSecond},
                  kFile,
                  false,
                  true,
                  CompareState::Identical,
                  CompareState::Identical,
                  0},
        StateCase{"two hours apart, daylight or not",
                  {Kind::File, "abc", 2 * kHour},
                  kFile,
                  false,
                  true,
                  CompareState::NewerHere,
                  CompareState::OlderHere,
                  1},
        // The folder's own file is only on its side too.
        StateCase{"a folder against a file",
                  {Kind::Folder, "abc", 0},
                  kFile,
                  false,
                  false,
                  CompareState::OnlyHere,
                  CompareState::OnlyHere,
                  2}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// With byContent the bytes decide whether a pair is Identical, and time only tells which side is
// newer once they differ. "abc" on both sides 60 seconds apart is Identical; "xyz" against "abc"
// is ContentDiffers at the same time and NewerHere when 60 seconds later. Tests are named by index
// because GoogleTest allows only letters, digits and underscores in such names, and the
// descriptions hold spaces.
INSTANTIATE_TEST_SUITE_P(ByContent, CompareStates,
                         ::testing::Values(StateCase{"the same bytes at other times",
                                                     {Kind::File, "abc", 60 * kSecond},
                                                     kFile,
                                                     true,
                                                     false,
                                                     CompareState::Identical,
                                                     CompareState::Identical,
                                                     0},
                                           StateCase{"other bytes at the same time",
                                                     kFile,
                                                     {Kind::File, "xyz", 0},
                                                     true,
                                                     false,
                                                     CompareState::ContentDiffers,
                                                     CompareState::ContentDiffers,
                                                     1},
                                           StateCase{"other bytes, newer on the left",
                                                     {Kind::File, "xyz", 60 * kSecond},
                                                     kFile,
                                                     true,
                                                     false,
                                                     CompareState::NewerHere,
                                                     CompareState::OlderHere,
                                                     1},
                                           StateCase{"another size at the same time",
                                                     kFile,
                                                     {Kind::File, "abcd", 0},
                                                     true,
                                                     false,
                                                     CompareState::ContentDiffers,
                                                     CompareState::ContentDiffers,
                                                     1},
                                           StateCase{"two empty files at other times",
                                                     {Kind::File, "", 60 * kSecond},
                                                     {Kind::File, "", 0},
                                                     true,
                                                     false,
                                                     CompareState::Identical,
                                                     CompareState::Identical,
                                                     0}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// Differences are placed at several depths, so that a count which missed a level, or took in a
// folder that merely contains a change, would come out wrong.
TEST(Compare, CountsWhatDiffersBelowEachFolderAtAnyDepth) {
    TempTree left;
    TempTree right;
    for (TempTree* tree : {&left, &right}) {
        MakeFile(*tree, "same/deep/er/a.txt", "a");
        MakeFile(*tree, "same/b.txt", "b");
        MakeFile(*tree, "changed/deep/c.txt", "c");
    }
    // The only pair in this test whose two files differ, which gives leftNewer its 1.
    MakeFile(left, "changed/deep/er/d.txt", "d", kBaseTime + 60 * kSecond);
    MakeFile(right, "changed/deep/er/d.txt", "d");
    MakeFile(left, "changed/e.txt", "e");
    // A folder of the left alone: itself and its two files.
    MakeFile(left, "changed/new/f.txt", "f");
    MakeFile(left, "changed/new/sub/g.txt", "g");
    // An empty folder on one side is a difference in itself, though there is no file in it to
    // count.
    right.CreateDir("changed/empty");
    const backup::Comparison comparison = Compare(left, right);

    EXPECT_EQ(comparison.FolderAt(Side::Left, "same")->differingBelow, 0u);
    EXPECT_EQ(comparison.FolderAt(Side::Left, backup_test::Native("same/deep"))->differingBelow,
              0u);
    // The seven are d.txt, e.txt, the folder new with its f.txt, sub and g.txt, and the folder
    // empty. The one on the right alone counts as well, whichever side the folder is looked up
    // from.
    EXPECT_EQ(comparison.FolderAt(Side::Left, "changed")->differingBelow, 7u);
    // Only d.txt: the folder er that holds it is on both sides, so it is not counted.
    EXPECT_EQ(comparison.FolderAt(Side::Right, backup_test::Native("changed/deep"))->differingBelow,
              1u);
    const backup::CompareNode* fresh =
        comparison.FolderAt(Side::Left, backup_test::Native("changed/new"));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->leftState, CompareState::OnlyHere);
    // f.txt, sub and g.txt. A folder's count leaves out the folder itself, which is counted by the
    // folders above it.
    EXPECT_EQ(fresh->differingBelow, 3u);
    // The right has no such folder, and FolderAt answers with null rather than the node known from
    // the left.
    EXPECT_EQ(comparison.FolderAt(Side::Right, backup_test::Native("changed/new")), nullptr);
    EXPECT_EQ(NodeAt(comparison, Side::Left, "changed/new/sub/g.txt")->leftState,
              CompareState::OnlyHere);
    EXPECT_EQ(comparison.Root().differingBelow, 7u);

    const backup::CompareCounts counts = comparison.Counts();
    // Files alone: a.txt, b.txt and c.txt. Folders on both sides, such as same and deep, are not
    // in this figure.
    EXPECT_EQ(counts.identical, 3u);
    EXPECT_EQ(counts.leftNewer, 1u);
    // e.txt, f.txt and g.txt; the two folders, new and new/sub, have their own count on the next
    // line.
    EXPECT_EQ(counts.onlyLeft, 3u);
    EXPECT_EQ(counts.onlyLeftFolders, 2u);
    EXPECT_EQ(counts.onlyRightFolders, 1u);
    // One sum stands for four counts that should each be zero, so a failure here shows their total
    // and not which one is off.
    EXPECT_EQ(counts.rightNewer + counts.onlyRight + counts.contentDiffers + counts.unreadable, 0u);
    // The way back: from the node found by its path, RelativePath must rebuild that same path
    // through every folder above it.
    EXPECT_EQ(comparison.RelativePath(Side::Left,
                                      *NodeAt(comparison, Side::Left, "changed/new/sub/g.txt")),
              backup_test::Native("changed/new/sub/g.txt"));
}

// "été" composed and decomposed, as Linux and a Mac write it.
const std::string kComposed = "été.txt";
// Each é is a plain e followed by the two UTF-8 bytes of the combining acute accent. A hex escape
// in C++ takes in every hex digit after it, so it ends properly here only because "t" and "." are
// not hex digits.
const std::string kDecomposed = "e\xCC\x81te\xCC\x81.txt";

// Content is the same in both pairs, so the accented names' form is the only thing that sets the
// two trees apart.
TEST(Compare, PairsNamesThatDifferOnlyByTheirUnicodeFormAndSaysSo) {
    TempTree left;
    TempTree right;
    MakeFile(left, kComposed, "x");
    MakeFile(right, kDecomposed, "x");
    MakeFile(left, "plain.txt", "x");
    MakeFile(right, "plain.txt", "x");
    const backup::Comparison comparison = Compare(left, right);
    const backup::CompareNode* node = NodeAt(comparison, Side::Left, kComposed);
    ASSERT_NE(node, nullptr);
    // Each side is asked for its own spelling, and both must lead to one node; two nodes would
    // mean that the names had not paired.
    EXPECT_EQ(node, NodeAt(comparison, Side::Right, kDecomposed));
    EXPECT_EQ(node->match, backup::NameMatch::Form);
    EXPECT_EQ(node->leftState, CompareState::Identical);
    EXPECT_EQ(NodeAt(comparison, Side::Left, "plain.txt")->match, backup::NameMatch::Exact);
    EXPECT_EQ(comparison.Counts().otherForms, 1u);
    // Another form of a name is reported through match and otherForms but is not a difference, so
    // the folder's count stays at zero.
    EXPECT_EQ(comparison.Root().differingBelow, 0u);
}

// What is expected is chosen when the test is built, by platform. On Windows the two names are one
// pair marked Case; elsewhere they are two unrelated files, each only on its side.
TEST(Compare, PairsNamesOfAnotherCaseOnlyWhereTheSystemIgnoresCase) {
    TempTree left;
    TempTree right;
    MakeFile(left, "Rapport.TXT", "x");
    MakeFile(right, "rapport.txt", "x");
    const backup::Comparison comparison = Compare(left, right);
    const backup::CompareNode* node = NodeAt(comparison, Side::Left, "Rapport.TXT");
    ASSERT_NE(node, nullptr);
#ifdef _WIN32
    EXPECT_EQ(node->match, backup::NameMatch::Case);
    EXPECT_EQ(node->leftState, CompareState::Identical);
#else
    EXPECT_EQ(node->leftState, CompareState::OnlyHere);
    EXPECT_EQ(comparison.Counts().onlyRight, 1u);
#endif
}

// If a side could not be read, its missing entries prove nothing. Calling the right's files
// OnlyHere would claim that the left lacks them, so they must be Unreadable instead.
TEST(Compare, AFolderThatCannotBeReadLeavesItsPairsUnknownNotOnlyHere) {
    TempTree left;
    TempTree right;
    MakeFile(left, "ok.txt", "x");
    MakeFile(right, "ok.txt", "x");
    right.CreateDir("missing");
    MakeFile(right, "missing/a.txt", "a");
    MakeFile(right, "missing/sub/b.txt", "b");
    // A root that does not exist cannot be read either.
    backup::Progress progress;
    // A folder that was never created serves as the left root. Failing to read it still gives a
    // comparison, with the error recorded in the left tree; an empty result is what a stop gives.
    const std::optional<backup::Comparison> comparison =
        backup::CompareFolders(left.Path("nowhere"), right.Root(), {}, progress);
    ASSERT_TRUE(comparison.has_value());
    // Only checked to be set, as the number itself depends on the system.
    EXPECT_NE(comparison->Tree(Side::Left).firstError, 0);
    EXPECT_EQ(comparison->Root().leftState, CompareState::Unreadable);
    EXPECT_EQ(NodeAt(*comparison, Side::Right, "ok.txt")->rightState, CompareState::Unreadable);
    // The unknown state reaches down to any depth, here two folders below the root that could not
    // be read.
    EXPECT_EQ(NodeAt(*comparison, Side::Right, "missing/sub/b.txt")->rightState,
              CompareState::Unreadable);
    EXPECT_EQ(comparison->Counts().onlyRight, 0u);
    // The three files ok.txt, a.txt and b.txt. The root, missing and sub are not in this count.
    EXPECT_EQ(comparison->Counts().unreadable, 3u);
}

TEST(Compare, StopsWhenAskedAndGivesNothing) {
    TempTree left;
    TempTree right;
    MakeFile(left, "a.txt", "x");
    MakeFile(right, "a.txt", "x");
    backup::Progress progress;
    // Stopped before the compare begins, so the outcome does not hang on timing and needs no
    // second thread.
    progress.Stop();
    EXPECT_FALSE(backup::CompareFolders(left.Root(), right.Root(), {}, progress).has_value());
}

TEST(Compare, CountsWhatItReadAndHashed) {
    TempTree left;
    TempTree right;
    for (TempTree* tree : {&left, &right}) {
        MakeFile(*tree, "one.txt", "12345");
        MakeFile(*tree, "sub/two.txt", "123");
    }
    backup::Progress progress;
    backup::CompareOptions options;
    options.byContent = true;
    ASSERT_TRUE(backup::CompareFolders(left.Root(), right.Root(), options, progress));
    // Three entries a side: one.txt, sub and two.txt. Folders count, the two roots do not.
    EXPECT_EQ(progress.scan.entries.load(), 6u);
    // 5 and 3 bytes make 8 a side, and both sides are read, hence 16. Once the compare has
    // finished, bytesRead must have reached the same figure.
    EXPECT_EQ(progress.bytesToRead.load(), 16u);
    EXPECT_EQ(progress.bytesRead.load(), 16u);
}

}  // namespace
