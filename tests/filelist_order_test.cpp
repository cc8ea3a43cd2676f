// The display order of a large list, sorted in slices on several threads and merged, and of a
// large folder, sorted by its readers as they read, is the order of one plain sort by the same
// rules, for every column and both directions.
#include <gtest/gtest.h>

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <atomic>
#include <random>
#include <string>
#include <vector>

#include "platform/filelist.h"
#include "platform/filelist/folder_reader.h"
#include "platform/filelist/row_order.h"
#include "platform/filelist/type_cache.h"
#include "platform/qt/text.h"
#include "support/temp_tree.h"

namespace {

using platform::filelist::Row;
using platform::filelist::RowKind;
using platform::filelist::SortOrder;
using platform::filelist::TypeCache;

// Far more rows than one thread sorts alone, so that slices are merged.
constexpr int kRows = 60000;

// Names that collate alike in several ways: case, accents, digits, look-alikes that differ
// only in their bytes, and no extension.
std::vector<Row> MixedRows() {
    const char* const stems[] = {"été",   "Ete",   "ecole",   "École",           "zèbre", "Zebre",
                                 "photo", "Photo", "caf\xE9", "caf\xEF\xBF\xBD", "a",     "A"};
    const char* const extensions[] = {".txt", ".TXT", ".jpg", ".pdf", "", ".tar.gz", ".md"};
    // A fixed seed makes every call build the same rows, so a failure can be repeated.
    std::mt19937 random(11);
    std::vector<Row> rows;
    Row parent;
    parent.name = "..";
    parent.kind = RowKind::Parent;
    parent.type = TypeCache::kParent;
    rows.push_back(parent);
    for (int i = 0; i < kRows; ++i) {
        Row row;
        // The running index makes each name unique. Together with the final comparison by bytes
        // this leaves one correct order, whatever the sorting method.
        row.name = std::string(stems[random() % std::size(stems)]) + "_" +
                   std::to_string(random() % 5000) + "_" + std::to_string(i) +
                   extensions[random() % std::size(extensions)];
        // Sixty thousand rows share fifty sizes, about 1200 rows each, so most of the order by
        // size is really decided by the names.
        row.size = static_cast<std::int64_t>(random() % 50);  // many equal sizes
        row.modified = 1700000000 + static_cast<std::int64_t>(random() % 100);
        // Every fiftieth row is a folder, 1200 in all, which must stay grouped ahead of the files.
        if (i % 50 == 0) {
            row.kind = RowKind::Folder;
            row.type = TypeCache::kFolder;
        } else {
            row.type = TypeCache::Shared().IndexForFileName(platform::detail::ToQt(row.name));
        }
        rows.push_back(std::move(row));
    }
    // Two names that show alike and differ in their bytes only.
    rows[1].name = "caf\xE9.txt";
    rows[2].name = "caf\xEF\xBF\xBD.txt";
    // The parent row is left out of the shuffle and stays at index 0, where the folder test below
    // expects to skip it.
    std::shuffle(rows.begin() + 1, rows.end(), random);
    return rows;
}

// One plain sort, comparing names with the collator itself rather than with sort keys.
std::vector<std::string> ReferenceOrder(std::vector<Row> rows, SortOrder order) {
    // French rules without regard to case, so names such as "Photo" and "photo" compare equal up
    // to that point and need the further tie-breaks.
    QCollator collator{QLocale(QLocale::French, QLocale::France)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Parent first, then every other kind that is not a file, then the files.
    auto group = [](const Row& row) {
        return row.kind == RowKind::Parent ? 0 : row.kind == RowKind::File ? 2 : 1;
    };
    // Gives a negative, zero or positive result. The name column has no case of its own and falls
    // to 0, which hands the decision to the name comparison below.
    auto column = [&](const Row& a, const Row& b) {
        switch (order.column) {
            case platform::kColumnSize:
                return a.size < b.size ? -1 : (b.size < a.size ? 1 : 0);
            case platform::kColumnType:
                return collator.compare(TypeCache::Shared().Comment(a.type),
                                        TypeCache::Shared().Comment(b.type));
            case platform::kColumnModified:
                return a.modified < b.modified ? -1 : (b.modified < a.modified ? 1 : 0);
            default:
                return 0;
        }
    };
    std::sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
        // Decided before the direction is looked at, so the parent row and the folders stay on top
        // in descending order too.
        if (group(a) != group(b)) {
            return group(a) < group(b);
        }
        int result = column(a, b);
        if (result == 0) {
            result =
                collator.compare(platform::detail::ToQt(a.name), platform::detail::ToQt(b.name));
        }
        if (result == 0) {
            // Names that collate as equal are ordered by their bytes, so two different names do
            // not tie.
            result = a.name.compare(b.name);
        }
        // The direction turns the tie-breaks round as well. Of two files of 7 bytes, a.txt and
        // b.txt, the name comparison is negative, so descending order by size puts b.txt first.
        // Equal rows give false both ways, as std::sort requires.
        return order.descending ? result > 0 : result < 0;
    });
    std::vector<std::string> names;
    for (const Row& row : rows) {
        names.push_back(row.name);
    }
    return names;
}

class SortOrderTest : public ::testing::TestWithParam<SortOrder> {};

// Compares the sliced sort with the plain one on the same 60001 rows, once for each column and
// direction.
TEST_P(SortOrderTest, SlicedSortGivesThePlainSortsOrder) {
    const std::vector<Row> rows = MixedRows();
    // The sort's stop flag, which stays false here so that the sort runs to its end.
    const std::atomic<bool> never{false};
    const std::vector<std::uint32_t> indices =
        platform::filelist::SortedIndices(rows, GetParam(), never);
    ASSERT_EQ(indices.size(), rows.size());
    std::vector<std::string> names;
    for (std::uint32_t index : indices) {
        // The indices refer to the unsorted rows. Since names are unique, comparing names checks
        // the whole order.
        names.push_back(rows[index].name);
    }
    EXPECT_EQ(names, ReferenceOrder(rows, GetParam()));
}

const auto kEveryOrder = ::testing::Values(
    SortOrder{platform::kColumnName, false}, SortOrder{platform::kColumnName, true},
    SortOrder{platform::kColumnSize, false}, SortOrder{platform::kColumnSize, true},
    SortOrder{platform::kColumnType, false}, SortOrder{platform::kColumnType, true},
    SortOrder{platform::kColumnModified, false}, SortOrder{platform::kColumnModified, true});

INSTANTIATE_TEST_SUITE_P(EveryColumn, SortOrderTest, kEveryOrder);

// A real folder of many batches' worth of entries, with the mixed names and sizes.
class FolderOrderTest : public ::testing::TestWithParam<SortOrder> {
protected:
    // Creating thousands of entries is slow, so the tree is built once and shared by all eight
    // orders. The tests only read it.
    static void SetUpTestSuite() {
        tree_ = new testing_support::TempTree;
        std::mt19937 random(5);
        const std::vector<Row> rows = MixedRows();
        // Starts after the parent row, which is not an entry to create. This makes 5999 entries.
        for (std::size_t i = 1; i < 6000; ++i) {
            if (rows[i].kind == RowKind::Folder) {
                tree_->CreateDir(rows[i].name);
            } else {
                // Contents of 0 to 39 bytes, so that many files share a size and the order by size
                // again depends on names.
                tree_->CreateFile(rows[i].name, std::string(random() % 40, 'x'));
            }
        }
    }
    static void TearDownTestSuite() { delete tree_; }
    static testing_support::TempTree* tree_;
};

// A static member that is not inline needs this one definition outside the class.
testing_support::TempTree* FolderOrderTest::tree_ = nullptr;

TEST_P(FolderOrderTest, ReadersSortAsOnePlainSort) {
    const std::atomic<bool> never{false};
    const auto rows = platform::filelist::ReadFolderRows(tree_->Root(), platform::NamePattern("*"),
                                                         GetParam(), never);
    // The result is optional and is dereferenced below, so an empty one must stop the test here.
    ASSERT_TRUE(rows.has_value());
    // The 5999 entries and the parent row. A row lost while reading must be caught here, because
    // the reference below is built from these same rows.
    ASSERT_EQ(rows->size(), 6000u);
    std::vector<std::string> names;
    for (const Row& row : *rows) {
        names.push_back(row.name);
    }
    // The reference sorts the rows as read, so it uses the sizes, dates and types found on disk
    // and not those made up by MixedRows.
    EXPECT_EQ(names, ReferenceOrder(*rows, GetParam()));
}

INSTANTIATE_TEST_SUITE_P(EveryColumn, FolderOrderTest, kEveryOrder);

// The flag is already set when the sort starts. It must return false and leave the rows in their
// earlier order, not partly sorted.
TEST(SortRowsTest, StopsWhenAskedAndLeavesTheRows) {
    std::vector<Row> rows = MixedRows();
    const std::vector<Row> before = rows;
    const std::atomic<bool> stop{true};
    EXPECT_FALSE(platform::filelist::SortRows(rows, SortOrder{}, stop));
    // The comparison below takes only the start of the second range, so equal lengths must be
    // certain before it runs.
    ASSERT_EQ(rows.size(), before.size());
    EXPECT_TRUE(std::equal(rows.begin(), rows.end(), before.begin(),
                           [](const Row& a, const Row& b) { return a.name == b.name; }));
}

}  // namespace
