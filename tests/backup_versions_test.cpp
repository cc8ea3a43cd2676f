// The versions of a file across a backup's sets: the date stamps read from names (and the
// names that only look stamped), the dates of sets, the collapse of copies that did not change,
// and the search over a small generated backup on real folders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "backup/date_stamps.h"
#include "backup/versions.h"
#include "backup_fixture.h"
#include "support/temp_tree.h"

namespace {

using backup::CivilTime;
using backup::StampZone;
using backup_test::kBaseTime;
using backup_test::kSecond;
using backup_test::MakeFile;
using backup_test::Native;
using testing_support::TempTree;

// One day in the unit of kBaseTime, so that a multiple of it can be added to kBaseTime to give a
// file a clearly different time.
constexpr std::int64_t kDay = 86400 * kSecond;

// Local times read as universal ones, whatever the machine's zone, so that the cases'
// orders do not hang on it.
class UniversalLocalTime : public ::testing::Environment {
public:
    // Runs once before the first test. Changing TZ alone is not enough: the tzset call makes the C
    // library take the new zone before a test converts a local time.
    void SetUp() override {
#ifdef _WIN32
        _putenv_s("TZ", "UTC");
        _tzset();
#else
        setenv("TZ", "UTC", 1);
        tzset();
#endif
    }
};
// Registered while the program's statics are built, so it is in place before the tests start.
// GoogleTest takes ownership of the environment and deletes it; this pointer must not be deleted
// here.
const auto* const kZone = ::testing::AddGlobalTestEnvironment(new UniversalLocalTime);

// A name and what FindDateStamp should make of it. The defaults let a refused name be written with
// its first two fields alone, since the others are compared only when a stamp is found.
struct StampCase {
    const char* name;
    bool stamped;
    const char* plain = "";
    CivilTime time = {};
    StampZone zone = StampZone::Universal;
};

// GoogleTest finds this by its name and the argument's type, and prints the file name for a
// failing case instead of the struct's raw bytes.
void PrintTo(const StampCase& c, std::ostream* out) {
    *out << c.name;
}

class DateStamps : public ::testing::TestWithParam<StampCase> {};

TEST_P(DateStamps, AreReadOnlyWhereTheWholeStampIsValid) {
    const StampCase& c = GetParam();
    const std::optional<backup::DateStamp> stamp = backup::FindDateStamp(c.name);
    // Ends the case on a mismatch, so the fields below are compared only for a stamp that was both
    // expected and found.
    ASSERT_EQ(stamp.has_value(), c.stamped);
    if (stamp) {
        EXPECT_EQ(stamp->plainName, c.plain);
        EXPECT_EQ(stamp->time, c.time);
        EXPECT_EQ(stamp->zone, c.zone);
    }
}

// The moment shared by most accepted names. As a count of seconds since 1970 it is 1642000301, the
// number in the ".v" case: midnight of 12 January 2022 is 1641945600, and 15:11:41 adds 54701.
constexpr CivilTime kJanuary{2022, 1, 12, 15, 11, 41};

// The "UTC" form stands before the last extension or ends the name. The local form must repeat the
// extension: "rapport.docx 2022-01-12 151141.docx" passes, while "notes.txt 2022-01-12 151141"
// lacks the repeat and "Compte rendu 2022-01-12 151141.docx" has no extension before the stamp. 29
// February passes in 2024 and fails in 2023. Test names come from the index, as GoogleTest allows
// no spaces or dots in them; Case8 is the first refused name, and a case inserted in the middle
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Names, DateStamps,
    ::testing::Values(
        StampCase{"rapport (2022_01_12 15_11_41 UTC).docx", true, "rapport.docx", kJanuary,
                  StampZone::Universal},
        StampCase{"Makefile (2022_01_12 15_11_41 UTC)", true, "Makefile", kJanuary,
                  StampZone::Universal},
        StampCase{"archive.tar (2022_01_12 15_11_41 UTC).gz", true, "archive.tar.gz", kJanuary,
                  StampZone::Universal},
        StampCase{"v1.2 (2022_01_12 15_11_41 UTC)", true, "v1.2", kJanuary, StampZone::Universal},
        StampCase{"rapport.docx 2022-01-12 151141.docx", true, "rapport.docx", kJanuary,
                  StampZone::Local},
        StampCase{"Makefile 2022-01-12 151141", true, "Makefile", kJanuary, StampZone::Local},
        StampCase{"rapport.docx.v1642000301", true, "rapport.docx", kJanuary, StampZone::Universal},
        StampCase{"1999-12-31 leap (2024_02_29 23_59_59 UTC).txt",
                  true,
                  "1999-12-31 leap.txt",
                  {2024, 2, 29, 23, 59, 59},
                  StampZone::Universal},
        // Names that only look stamped.
        StampCase{"rapport (2022_13_12 15_11_41 UTC).docx", false},
        StampCase{"rapport (2023_02_29 15_11_41 UTC).docx", false},
        StampCase{"rapport (2022_01_12 25_11_41 UTC).docx", false},
        StampCase{"rapport (2022_01_12 15_60_41 UTC).docx", false},
        StampCase{"rapport (2022_01_12).docx", false},
        StampCase{"rapport (2022-01-12 15_11_41 UTC).docx", false},
        StampCase{"rapport (2022_01_12 15_11_41 utc).docx", false},
        StampCase{"rapport (2022_01_12 15_11_41 UTC) copie.docx", false},
        StampCase{"(2022_01_12 15_11_41 UTC).docx", false},
        StampCase{"Compte rendu 2022-01-12 151141.docx", false},
        StampCase{"rapport.docx 2022-01-12 151141.pdf", false},
        StampCase{"notes.txt 2022-01-12 151141", false},
        StampCase{"IMG_20220112_151141.jpg", false}, StampCase{"photo.v2", false},
        StampCase{"setup.v16420003x1", false}, StampCase{"Photo (1).jpg", false}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// The time is optional: absent parts become zero, so "10h15" gives 10:15:00 and a bare date gives
// midnight. A number too short to be a date, like the 7 of "lot 7", is passed over and the search
// goes on.
TEST(SetDates, AreTheFirstWholeDateOfTheNameWithItsTime) {
    const auto date = [](const char* name) { return backup::SetDate(name); };
    // The parentheses around each expected time keep its commas from being taken as separate
    // arguments of the macro.
    EXPECT_EQ(date("Sauvegarde du 2024-06-14"), (CivilTime{2024, 6, 14, 0, 0, 0}));
    EXPECT_EQ(date("2024-06-14-101530"), (CivilTime{2024, 6, 14, 10, 15, 30}));
    EXPECT_EQ(date("backup_2024_06_14 10h15"), (CivilTime{2024, 6, 14, 10, 15, 0}));
    EXPECT_EQ(date("20240614T10:15:30"), (CivilTime{2024, 6, 14, 10, 15, 30}));
    EXPECT_EQ(date("Copie 20240614"), (CivilTime{2024, 6, 14, 0, 0, 0}));
    EXPECT_EQ(date("lot 7 du 2024-06-14 101530"), (CivilTime{2024, 6, 14, 10, 15, 30}));
    // Twelve digits in a row are no date, although the first eight would read as 14 June 2024.
    EXPECT_FALSE(date("Sauvegarde 202406141015"));
    EXPECT_FALSE(date("Sauvegarde du 2024-13-14"));
    EXPECT_FALSE(date("Ancienne sauvegarde"));
    // The digit just before "2024" makes it part of a longer number, so the date that follows is
    // not taken.
    EXPECT_FALSE(date("12024-06-14"));
}

// Both zones give the same moment only because the global environment set TZ to UTC. On a machine
// one hour ahead of it, the local reading would fall 3600 seconds before kBaseTime.
TEST(SetDates, LocalTimesFollowTheZone) {
    EXPECT_EQ(backup::MomentOf({2024, 1, 15, 10, 0, 0}, StampZone::Universal), kBaseTime);
    EXPECT_EQ(backup::MomentOf({2024, 1, 15, 10, 0, 0}, StampZone::Local), kBaseTime);
}

// A copy in a generated backup: its set, its name, its content and time.
struct Copy {
    // The folder directly under the backup's root; the test puts the copy in its "Documents"
    // folder.
    const char* set;
    const char* name;
    const char* content;
    std::int64_t offset;  // after kBaseTime
};

// The current file must be one of the copies, since the query is made from its path inside the
// backup.
struct CollapseCase {
    const char* what;
    std::vector<Copy> copies;
    const char* currentSet;  // the set of the file the versions are asked for
    const char* currentName;
    // Whether two times exactly an hour apart count as the same, handed to the query before the
    // search.
    bool daylight;
    // Each row as its versions' "set/name" joined by " + ", "=" before a row identical to
    // the current file.
    std::vector<std::string> rows;
};

void PrintTo(const CollapseCase& c, std::ostream* out) {
    *out << c.what;
}

// Writes a row in the form the cases expect, such as "=A/f.txt + B/f.txt". A row is a range of
// indexes into list.versions with both ends included, so a row of one version has first equal to
// last.
std::string RowText(const backup::VersionList& list, const backup::VersionRow& row) {
    std::string text = row.sameAsCurrent ? "=" : "";
    for (std::size_t i = row.first; i <= row.last; ++i) {
        text += (i == row.first ? "" : " + ") + list.versions[i].set + "/" + list.versions[i].name;
    }
    return text;
}

class CollapseVersions : public ::testing::TestWithParam<CollapseCase> {};

TEST_P(CollapseVersions, ShowsCopiesThatDidNotChangeAsOneRow) {
    const CollapseCase& c = GetParam();
    TempTree backup;
    for (const Copy& copy : c.copies) {
        MakeFile(backup, std::string(copy.set) + "/Documents/" + copy.name, copy.content,
                 kBaseTime + copy.offset);
    }
    // A set that holds the same folder but not the file. It must add no row, and its lack of the
    // file must not count as an unread set.
    MakeFile(backup, "Sans rapport/Documents/autre.docx", "x");
    const std::string current =
        backup.Path(std::string(c.currentSet) + "/Documents/" + c.currentName);
    std::optional<backup::VersionQuery> query = backup::QueryForBackupFile(backup.Root(), current);
    ASSERT_TRUE(query);
    EXPECT_EQ(query->set, c.currentSet);
    EXPECT_EQ(query->relative, Native(std::string("Documents/") + c.currentName));
    // Set before the search, because FindVersions decides from the query which neighbours are the
    // same.
    query->time.daylightShiftIsSame = c.daylight;
    backup::Progress progress;
    const std::optional<backup::VersionList> list = backup::FindVersions(*query, progress);
    ASSERT_TRUE(list);
    std::vector<std::string> rows;
    for (const backup::VersionRow& row : list->rows) {
        rows.push_back(RowText(*list, row));
    }
    // Comparing whole lists checks the order, the grouping and the "=" marks together, and fails
    // if a decoy named "leurre" slips in.
    EXPECT_EQ(rows, c.rows);
    // A set without the file was still read, so it does not count here.
    EXPECT_EQ(list->unreadSets, 0);
}

// These names carry the dates that order the sets; the copies inside them may all have the same
// file time.
const char* const kJune = "Sauvegarde du 2024-06-14";
const char* const kJuly = "Sauvegarde du 2024-07-14";
const char* const kAugust = "Sauvegarde du 2024-08-14";
// Holds no date, so the order of its versions has to come from the stamps in their own names.
const char* const kHistory = "Historique";

// Only neighbours in date order collapse: with v1, v22, v1 the first and last copies match in size
// and time but stay separate rows, while a set without the file does not break a row. In the case
// of mixed stamps, 1717200000 is midnight of 1 June 2024, so that copy comes before the one
// stamped 20 June and the set of 14 July.
INSTANTIATE_TEST_SUITE_P(
    Backups, CollapseVersions,
    ::testing::Values(
        CollapseCase{"the same file in every set",
                     {{kJune, "rapport.docx", "v1", 0},
                      {kJuly, "rapport.docx", "v1", 0},
                      {kAugust, "rapport.docx", "v1", 0}},
                     kAugust,
                     "rapport.docx",
                     false,
                     {"=" + std::string(kJune) + "/rapport.docx + " + kJuly + "/rapport.docx + " +
                      kAugust + "/rapport.docx"}},
        CollapseCase{
            "changed, then changed back",
            {{kJune, "rapport.docx", "v1", 0},
             {kJuly, "rapport.docx", "v22", kDay},
             {kAugust, "rapport.docx", "v1", 0}},
            kJuly,
            "rapport.docx",
            false,
            {std::string(kJune) + "/rapport.docx", "=" + std::string(kJuly) + "/rapport.docx",
             std::string(kAugust) + "/rapport.docx"}},
        CollapseCase{"missing from a set between",
                     {{kJune, "rapport.docx", "v1", 0}, {kAugust, "rapport.docx", "v1", 0}},
                     kJune,
                     "rapport.docx",
                     false,
                     {"=" + std::string(kJune) + "/rapport.docx + " + kAugust + "/rapport.docx"}},
        CollapseCase{"FAT's rounding is no change",
                     {{kJune, "rapport.docx", "v1", 0}, {kJuly, "rapport.docx", "v1", kSecond}},
                     kJune,
                     "rapport.docx",
                     false,
                     {"=" + std::string(kJune) + "/rapport.docx + " + kJuly + "/rapport.docx"}},
        CollapseCase{
            "an hour apart is a change unless daylight saving counts",
            {{kJune, "rapport.docx", "v1", 0}, {kJuly, "rapport.docx", "v1", 3600 * kSecond}},
            kJune,
            "rapport.docx",
            false,
            {"=" + std::string(kJune) + "/rapport.docx", std::string(kJuly) + "/rapport.docx"}},
        CollapseCase{
            "an hour apart across a daylight change",
            {{kJune, "rapport.docx", "v1", 0}, {kJuly, "rapport.docx", "v1", 3600 * kSecond}},
            kJune,
            "rapport.docx",
            true,
            {"=" + std::string(kJune) + "/rapport.docx + " + kJuly + "/rapport.docx"}},
        // File history keeps every version in one folder, ordered by the stamps in universal
        // time, whatever the files' own times say.
        CollapseCase{"file history's stamps",
                     {{kHistory, "rapport (2022_03_01 08_00_00 UTC).docx", "v2", 2 * kDay},
                      {kHistory, "rapport (2022_01_12 15_11_41 UTC).docx", "v1", 5 * kDay},
                      {kHistory, "rapport (2022_02_01 09_30_00 UTC).docx", "v1", 5 * kDay},
                      {kHistory, "rapport (2022_13_01 09_30_00 UTC).docx", "leurre", 0},
                      {kHistory, "rapport (2022_02_01 09_30_00 UTC) copie.docx", "leurre", 0},
                      {kHistory, "rapport (2022_02_01).docx", "leurre", 0}},
                     kHistory,
                     "rapport (2022_03_01 08_00_00 UTC).docx",
                     false,
                     {std::string(kHistory) + "/rapport (2022_01_12 15_11_41 UTC).docx + " +
                          kHistory + "/rapport (2022_02_01 09_30_00 UTC).docx",
                      "=" + std::string(kHistory) + "/rapport (2022_03_01 08_00_00 UTC).docx"}},
        // A sync tool's local stamps and a cloud server's universal ones, between sets.
        CollapseCase{"local and universal stamps among sets",
                     {{kJuly, "rapport.docx", "v3", 2 * kDay},
                      {kHistory, "rapport.docx 2024-06-20 101500.docx", "v2", kDay},
                      {kHistory, "rapport.docx.v1717200000", "v1", 0},
                      {kHistory, "Compte rendu 2024-06-20 101500.docx", "leurre", 0},
                      {kHistory, "rapport.docx 2024-06-20 101500.pdf", "leurre", 0}},
                     kJuly,
                     "rapport.docx",
                     false,
                     {std::string(kHistory) + "/rapport.docx.v1717200000",
                      std::string(kHistory) + "/rapport.docx 2024-06-20 101500.docx",
                      "=" + std::string(kJuly) + "/rapport.docx"}},
        // A stamped current file finds its plain siblings in the other sets.
        CollapseCase{"asked from a stamped copy",
                     {{kJune, "rapport.docx", "v1", 0},
                      {kHistory, "rapport (2024_07_01 10_00_00 UTC).docx", "v1", 0}},
                     kHistory,
                     "rapport (2024_07_01 10_00_00 UTC).docx",
                     false,
                     {"=" + std::string(kJune) + "/rapport.docx + " + kHistory +
                      "/rapport (2024_07_01 10_00_00 UTC).docx"}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Checks the collapse over a longer run, with gaps, and the match of a folder whose accents are
// encoded in two ways.
TEST(Versions, FollowTheFileAcrossManySetsAndNamesOfAnotherForm) {
    TempTree backup;
    // 30 daily sets; the file changes every tenth day and is missing on days 15 to 17.
    for (int day = 1; day <= 30; ++day) {
        char set[32];
        std::snprintf(set, sizeof set, "Sauvegarde du 2024-06-%02d", day);
        // The set still exists on these days but holds another file, so the search meets it and
        // finds no version there.
        if (day >= 15 && day <= 17) {
            MakeFile(backup, std::string(set) + "/Photos/autre.jpg", "x");
            continue;
        }
        // Integer division makes days 1 to 9 version 0, 10 to 19 version 1, 20 to 29 version 2 and
        // day 30 version 3. The contents "version 0" to "version 3" are equally long, so only the
        // file times, a day apart, separate the rows.
        const int version = day / 10;
        MakeFile(backup, std::string(set) + "/Photos/été/plage.jpg",
                 "version " + std::to_string(version), kBaseTime + version * kDay);
    }
    // One set wrote the folder's name decomposed: still the same folder.
    MakeFile(backup, "Sauvegarde du 2024-07-01/Photos/e\xCC\x81te\xCC\x81/plage.jpg", "version 3",
             kBaseTime + 3 * kDay);
    const std::string current = backup.Path("Sauvegarde du 2024-06-30/Photos/été/plage.jpg");
    const std::optional<backup::VersionQuery> query =
        backup::QueryForBackupFile(backup.Root(), current);
    ASSERT_TRUE(query);
    backup::Progress progress;
    const std::optional<backup::VersionList> list = backup::FindVersions(*query, progress);
    ASSERT_TRUE(list);
    // 30 days less the 3 without the photo, plus July's copy.
    ASSERT_EQ(list->versions.size(), 28u);
    // Stops the test on another count, since the checks below index rows 0 to 3.
    ASSERT_EQ(list->rows.size(), 4u);
    // Both ends of a row are included, hence the 1 added to the difference.
    EXPECT_EQ(list->rows[0].last - list->rows[0].first + 1, 9u);   // days 1 to 9
    EXPECT_EQ(list->rows[1].last - list->rows[1].first + 1, 7u);   // 10 to 19 but 15 to 17
    EXPECT_EQ(list->rows[2].last - list->rows[2].first + 1, 10u);  // 20 to 29
    EXPECT_EQ(list->rows[3].last - list->rows[3].first + 1, 2u);   // 30 and July's
    // The row contains the very file that was asked about, which is a different statement from
    // holding a copy identical to it.
    EXPECT_TRUE(list->rows[3].holdsCurrent);
    EXPECT_TRUE(list->rows[3].sameAsCurrent);
    EXPECT_FALSE(list->rows[2].sameAsCurrent);
    // July's set sorts last by its date, which also shows that the decomposed folder name was
    // matched.
    EXPECT_EQ(list->versions.back().set, "Sauvegarde du 2024-07-01");
    // The photo's name has no stamp, so the version takes its date from the set's name.
    EXPECT_EQ(list->versions.front().dateFrom, backup::VersionDate::Set);
    // There are 31 sets with one file each, so the count includes the three sets that gave no
    // version.
    EXPECT_EQ(progress.scan.entries.load(), 31u);
}

// The file asked about lies outside the backup. The compared pair of folders, July's "Documents"
// and the live root, is what tells where its copies would be in each set.
TEST(Versions, OfALiveFileComeFromTheSetTheCompareMatchedItsFolderWith) {
    TempTree backup;
    TempTree live;
    MakeFile(backup, "Sauvegarde du 2024-06-14/Documents/Travail/lettre.odt", "v1");
    MakeFile(backup, "Sauvegarde du 2024-07-14/Documents/Travail/lettre.odt", "v2",
             kBaseTime + kDay);
    // Same bytes and same time as July's copy, so that copy should be reported as identical.
    const std::string liveFile = MakeFile(live, "Travail/lettre.odt", "v2", kBaseTime + kDay);
    const std::optional<backup::VersionQuery> query = backup::QueryForLiveFile(
        backup.Root(), backup.Path("Sauvegarde du 2024-07-14/Documents/"), live.Root(), liveFile);
    ASSERT_TRUE(query);
    // The path inside a set is the compared folder's part, "Documents", followed by the file's
    // path under the live root, "Travail/lettre.odt".
    EXPECT_EQ(query->relative, Native("Documents/Travail/lettre.odt"));
    backup::Progress progress;
    const std::optional<backup::VersionList> list = backup::FindVersions(*query, progress);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->rows.size(), 2u);
    EXPECT_FALSE(list->rows[0].sameAsCurrent);
    EXPECT_TRUE(list->rows[1].sameAsCurrent);
    // July's copy equals the live file but is not that file, so no row of the backup holds the
    // current one.
    EXPECT_FALSE(list->rows[1].holdsCurrent);
    // Outside the compared folders there is nothing to ask.
    EXPECT_FALSE(backup::QueryForLiveFile(backup.Root(), backup.Path("Sauvegarde du 2024-07-14/"),
                                          live.Root(), backup.Path("x.txt")));
    // A path directly under the backup's root belongs to no set, so no query can be made.
    EXPECT_FALSE(backup::QueryForBackupFile(backup.Root(), backup.Path("x.txt")));
    // "Sauvegarde" is the beginning of the set's name but not a folder above the file. The root
    // has to match whole path components, not just leading characters.
    EXPECT_FALSE(backup::QueryForBackupFile(
        backup.Path("Sauvegarde"),
        backup.Path("Sauvegarde du 2024-06-14/Documents/Travail/lettre.odt")));
}

// All three files are 3 bytes long. June and August share a time but not their bytes; June and
// July share their bytes but not a time, so the two ways of comparing give opposite answers.
TEST(Versions, ByContentTellCopiesOfOneSizeApartByTheirBytes) {
    TempTree backup;
    MakeFile(backup, "Sauvegarde du 2024-06-14/a.txt", "abc");
    MakeFile(backup, "Sauvegarde du 2024-07-14/a.txt", "abc", kBaseTime + kDay);
    MakeFile(backup, "Sauvegarde du 2024-08-14/a.txt", "xyz");
    std::optional<backup::VersionQuery> query =
        backup::QueryForBackupFile(backup.Root(), backup.Path("Sauvegarde du 2024-08-14/a.txt"));
    ASSERT_TRUE(query);
    backup::Progress progress;
    std::optional<backup::VersionList> bySizeAndTime = backup::FindVersions(*query, progress);
    ASSERT_TRUE(bySizeAndTime);
    // Each neighbour differs in time by a day, so nothing collapses.
    EXPECT_EQ(bySizeAndTime->rows.size(), 3u);
    // June's "abc" passes for the current "xyz" here, because size and time agree and the bytes
    // are not consulted.
    EXPECT_TRUE(bySizeAndTime->versions[0].sameAsCurrent);
    // The same query is searched again with only this option changed, so a different result comes
    // from the option alone.
    query->byContent = true;
    const std::optional<backup::VersionList> byContent = backup::FindVersions(*query, progress);
    ASSERT_TRUE(byContent);
    ASSERT_EQ(byContent->rows.size(), 2u);
    EXPECT_FALSE(byContent->rows[0].sameAsCurrent);
    // The first row spans versions 0 and 1: June and July now collapse in spite of the day between
    // their times.
    EXPECT_EQ(byContent->rows[0].last, 1u);
    EXPECT_TRUE(byContent->rows[1].sameAsCurrent);
}

}  // namespace
