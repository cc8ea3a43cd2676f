// The Windows list's rules that need no window and need the system: the column texts, the
// display order in the system's collation, and file-name patterns on names only Windows can
// hold. (Its folder texts and its selection are the list's core's, tested with it.)
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "platform/filelist.h"
#include "platform/filelist/win32/column_texts_win32.h"
#include "platform/filelist/win32/row_order_win32.h"
#include "platform/files/name_pattern.h"

namespace {

using platform::filelist::Row;
using platform::filelist::RowKind;
using platform::filelist::SortOrder;
namespace win = platform::filelist::win32;

TEST(ColumnTexts, SizesInWholeKilobytesRoundedUp) {
    // Each size is a boundary or a grouping case: 1025 bytes is one past a kilobyte and so becomes
    // 2, and 5LL << 30 is 5,368,709,120 bytes, or 5,242,880 Ko with two separators. The LL keeps
    // that shift from overflowing an int.
    const std::pair<long long, const wchar_t*> cases[] = {
        {0, L"0 Ko"},
        {1, L"1 Ko"},
        {1024, L"1 Ko"},
        {1025, L"2 Ko"},
        {999 * 1024, L"999 Ko"},
        {1234 * 1024, L"1\u00a0234 Ko"},
        {5LL << 30, L"5\u00a0242\u00a0880 Ko"},
    };
    // The separator is asked of the system since it can differ between systems; the no-break
    // spaces in the table only mark where it goes.
    wchar_t thousands[8] = L"";
    GetLocaleInfoEx(L"fr-FR", LOCALE_STHOUSAND, thousands, 8);
    for (const auto& [bytes, expected] : cases) {
        std::wstring text = expected;
        // The French grouping as this system writes it.
        for (wchar_t& c : text) {
            if (c == L'\u00a0') {
                c = thousands[0];
            }
        }
        EXPECT_EQ(win::KiloSizeText(bytes), text) << bytes;
    }
}

TEST(ColumnTexts, DatesInLocalTime) {
    // SYSTEMTIME puts the day of the week third, before the day, so this is 9 March 2024 at 07:05;
    // SystemTimeToFileTime ignores the 0 given as weekday.
    SYSTEMTIME local{2024, 3, 0, 9, 7, 5, 0, 0};
    SYSTEMTIME universal{};
    // The null zone means the machine's current one, so the expected text holds in whatever time
    // zone the test runs.
    ASSERT_TRUE(TzSpecificLocalTimeToSystemTime(nullptr, &local, &universal));
    FILETIME time{};
    ASSERT_TRUE(SystemTimeToFileTime(&universal, &time));
    const long long ticks =
        (static_cast<long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    // FILETIME counts 100 ns ticks from 1601: dividing by ten million gives seconds, and the
    // subtraction moves the start to 1970.
    const long long seconds = ticks / 10'000'000 - 11'644'473'600LL;
    EXPECT_EQ(win::ModifiedText(seconds), L"09/03/2024 07:05");
}

TEST(ColumnTexts, ParentRowAndFoldersShowNoSize) {
    Row parent;
    parent.name = "..";
    parent.kind = RowKind::Parent;
    for (int column : {platform::kColumnSize, platform::kColumnType, platform::kColumnModified}) {
        EXPECT_EQ(win::CellText(parent, column), L"") << column;
    }
    Row folder;
    folder.name = "Vidéos";
    folder.kind = RowKind::Folder;
    folder.modified = 1'700'000'000;
    EXPECT_EQ(win::CellText(folder, platform::kColumnName), L"Vidéos");
    EXPECT_EQ(win::CellText(folder, platform::kColumnSize), L"");
    // Only the length is checked, ten characters of date, a space and five of time, because the
    // hour shown depends on the machine's time zone.
    EXPECT_EQ(win::CellText(folder, platform::kColumnModified).size(), 16u);
}

TEST(ColumnTexts, ANamesControlCharactersAreShownOnOneLine) {
    Row file;
    file.name = "deux\nlignes\t.txt";
    file.kind = RowKind::File;
    // A control character becomes a backslash, an x and two upper-case hex digits: the newline
    // gives \x0A, and the "lignes" after it is the name's own text.
    EXPECT_EQ(win::CellText(file, platform::kColumnName), L"deux\\x0Alignes\\x09.txt");
}

Row MakeRow(const std::string& name, RowKind kind, long long size = 0) {
    Row row;
    row.name = name;
    row.kind = kind;
    row.size = size;
    return row;
}

// SortedIndices only computes an order of positions; Reordered applies it to the rows, and the
// names alone are kept for comparison.
std::vector<std::string> Ordered(std::vector<Row> rows, SortOrder order) {
    std::vector<std::string> names;
    for (const Row& row : platform::filelist::Reordered(rows, win::SortedIndices(rows, order))) {
        names.push_back(row.name);
    }
    return names;
}

TEST(RowOrder, ParentFirstFoldersBeforeFilesInBothDirections) {
    const std::vector<Row> rows = {
        MakeRow("zeta.txt", RowKind::File, 1),  MakeRow("beta", RowKind::Folder),
        MakeRow("Gamma.txt", RowKind::File, 3), MakeRow("..", RowKind::Parent),
        MakeRow("Alpha", RowKind::Folder),      MakeRow("delta.md", RowKind::File, 2),
    };
    EXPECT_EQ(Ordered(rows, {}), (std::vector<std::string>{"..", "Alpha", "beta", "delta.md",
                                                           "Gamma.txt", "zeta.txt"}));
    // Descending reverses the names inside each group, not the list: ".." stays first and folders
    // stay ahead of files.
    EXPECT_EQ(
        Ordered(rows, {platform::kColumnName, true}),
        (std::vector<std::string>{"..", "beta", "Alpha", "zeta.txt", "Gamma.txt", "delta.md"}));
    // The folders all have size 0, so their names decide, and in the descending case below that
    // tie is reversed too.
    EXPECT_EQ(
        Ordered(rows, {platform::kColumnSize, false}),
        (std::vector<std::string>{"..", "Alpha", "beta", "zeta.txt", "delta.md", "Gamma.txt"}));
    EXPECT_EQ(
        Ordered(rows, {platform::kColumnSize, true}),
        (std::vector<std::string>{"..", "beta", "Alpha", "Gamma.txt", "delta.md", "zeta.txt"}));
}

TEST(RowOrder, AccentsSortWithTheirLetterAndCaseIsIgnored) {
    std::vector<Row> rows;
    for (const char* name : {"zèbre", "Été", "ecole", "fable", "école", "Ecole2", "a-b", "ab"}) {
        rows.push_back(MakeRow(name, RowKind::File));
    }
    // An accent only decides between names otherwise equal, as "ecole" before "école"; in plain
    // code-point order "Été" would come after "zèbre".
    EXPECT_EQ(Ordered(rows, {}), (std::vector<std::string>{"a-b", "ab", "ecole", "école", "Ecole2",
                                                           "Été", "fable", "zèbre"}));
}

TEST(NamePattern, AnUnpairedSurrogateIsOneCharacterOfAWindowsName) {
    // "d" U+D800 "x.txt" as WTF-8 carries it.
    const std::string name = "d\xed\xa0\x80x.txt";
    EXPECT_TRUE(platform::MatchesPattern(name, "d?x.txt"));
    // The surrogate takes three bytes in WTF-8, so this pattern would match if each question mark
    // stood for a byte.
    EXPECT_FALSE(platform::MatchesPattern(name, "d???x.txt"));
    EXPECT_TRUE(platform::MatchesPattern(name, "D*.TXT"));
}

}  // namespace
