// Reading backup profiles: line ends, UTF-8 decoding, exclusive opening, the profile folder.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/profile.h"
#include "support/temp_tree.h"

using testing_support::TempTree;

namespace {

struct ProfileCase {
    const char* label;
    std::string content;
    std::string name;
    std::string folder;
};

class ProfileContent : public ::testing::TestWithParam<ProfileCase> {};

// Both fields start as "old", so a case that expects an empty value also proves that the reader
// overwrites what was there. For "one_line" the name becomes "Seul" and the folder must become
// empty, not stay "old".
TEST_P(ProfileContent, GivesTheTwoValuesExactlyAsWritten) {
    const ProfileCase& c = GetParam();
    TempTree tree;
    const std::string path = tree.CreateFile("profil.ini", c.content);
    vireo::BackupProfile profile{"old", "old"};
    ASSERT_TRUE(vireo::ReadBackupProfile(path, profile));
    EXPECT_EQ(profile.ProfileName, c.name);
    EXPECT_EQ(profile.BackupFolder, c.folder);
}

const std::string kEAcute = "\xC3\xA9";
// This is U+FFFD in UTF-8. A whole bad sequence gives one of them, not one per byte: the two bytes
// C0 AF and the three bytes ED A0 80 each come out as a single replacement. A byte that cannot
// begin a sequence, 80 or F8, comes out as a plain "?" instead.
const std::string kReplacement = "\xEF\xBF\xBD";

INSTANTIATE_TEST_SUITE_P(
    Lines, ProfileContent,
    ::testing::Values(
        ProfileCase{"lf", "Famille\n/sauvegardes/famille/\n", "Famille", "/sauvegardes/famille/"},
        ProfileCase{"crlf", "Famille\r\n/sauvegardes/famille/\r\n", "Famille",
                    "/sauvegardes/famille/"},
        ProfileCase{"lone_cr", "Famille\r/s/\r", "Famille", "/s/"},
        ProfileCase{"no_final_end", "Famille\n/s/", "Famille", "/s/"},
        ProfileCase{"one_line", "Seul\n", "Seul", ""}, ProfileCase{"empty", "", "", ""},
        ProfileCase{"empty_first_line", "\n/s/\n", "", "/s/"},
        ProfileCase{"spaces_kept", "  Nom  \n \"/s/\" \n", "  Nom  ", " \"/s/\" "},
        ProfileCase{"later_lines_ignored", "N\nF\n[Section]\ncle=valeur\n", "N", "F"},
        ProfileCase{"utf8", "Photos d'\xC3\xA9t\xC3\xA9\n/p/\n",
                    "Photos d'" + kEAcute + "t" + kEAcute, "/p/"},
        ProfileCase{"bom_kept", "\xEF\xBB\xBFN\nF\n", "\xEF\xBB\xBFN", "F"},
        ProfileCase{"lone_continuation", "a\x80z\nF\n", "a?z", "F"},
        ProfileCase{"five_byte_lead", "a\xF8z\nF\n", "a?z", "F"},
        // Single-byte code pages are garbled at each accented letter.
        ProfileCase{"latin1_accent", "\xE9t\xE9\nF\n", kReplacement + "t" + kReplacement, "F"},
        ProfileCase{"truncated_at_end", "ab\xC3\nF\n", "ab" + kReplacement, "F"},
        ProfileCase{"overlong", "\xC0\xAF\nF\n", kReplacement, "F"},
        ProfileCase{"astral", "\xF0\x9F\x93\x81\nF\n", "\xF0\x9F\x93\x81", "F"},
        ProfileCase{"surrogate", "\xED\xA0\x80\nF\n", kReplacement, "F"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(ProfileContent, ALineOfAnyLengthIsReadWhole) {
    TempTree tree;
    // Comparing sizes instead of texts keeps a failure message short. A size of 100001 would mean
    // that the carriage return was left on the name.
    const std::string longName(100000, 'n');
    const std::string path = tree.CreateFile("long.ini", longName + "\r\nF\r\n");
    vireo::BackupProfile profile;
    ASSERT_TRUE(vireo::ReadBackupProfile(path, profile));
    EXPECT_EQ(profile.ProfileName.size(), longName.size());
    EXPECT_EQ(profile.BackupFolder, "F");
}

// Unlike an empty file, which is read and clears both values, a failed opening must leave the
// caller's profile as it was.
TEST(ProfileOpening, AFileThatCannotBeOpenedChangesNothing) {
    TempTree tree;
    const std::string folder = tree.CreateDir("dossier.ini");
    // The elements of a braced list in a range-for must share one type, hence std::string() and
    // not a bare literal for the empty path.
    for (const std::string& path : {tree.Path("absent.ini"), folder, std::string()}) {
        vireo::BackupProfile profile{"avant", "/avant/"};
        EXPECT_FALSE(vireo::ReadBackupProfile(path, profile)) << path;
        EXPECT_EQ(profile.ProfileName, "avant");
        EXPECT_EQ(profile.BackupFolder, "/avant/");
    }
}

TEST(ProfileOpening, AFileHeldOpenElsewhereLoadsNothing) {
    TempTree tree;
    const std::string path = tree.CreateFile("tenu.ini", "Nom\n/f/\n");
    // A holder that only reads must block the profile just as one that also writes, so the
    // reader's opening has to be exclusive in both directions.
    for (auto mode : {std::ios::in, std::ios::in | std::ios::out}) {
        // The holder lives for one pass of the loop. Its destructor closes the file, which is what
        // lets the second mode start afresh and the read after the loop succeed.
        std::fstream holder(path, mode);
        ASSERT_TRUE(holder.is_open());
        vireo::BackupProfile profile;
        EXPECT_FALSE(vireo::ReadBackupProfile(path, profile));
        EXPECT_TRUE(profile.ProfileName.empty());
    }
    vireo::BackupProfile profile;
    EXPECT_TRUE(vireo::ReadBackupProfile(path, profile)) << "free again once the holder closed";
    EXPECT_EQ(profile.ProfileName, "Nom");
}

// The same folder must result whether or not the working directory ends with a separator. A root
// is the case where one is already there: "/" gives "/Korvel Data/Quenlid/", not a path that
// starts with two slashes.
TEST(ProfileFolder, FollowsTheWorkingDirectoryWithOneSeparator) {
    struct Case {
        const char* workingDirectory;
        const char* profileFolder;
    };
    const Case cases[] = {
#ifdef _WIN32
        {"C:\\Users\\anne", "C:\\Users\\anne\\Korvel Data\\Quenlid\\"},
        {"C:\\Users\\anne\\", "C:\\Users\\anne\\Korvel Data\\Quenlid\\"},
        // A drive root already ends with its backslash.
        {"D:\\", "D:\\Korvel Data\\Quenlid\\"},
#else
        {"/home/anne", "/home/anne/Korvel Data/Quenlid/"},
        {"/home/anne/", "/home/anne/Korvel Data/Quenlid/"},
        {"/", "/Korvel Data/Quenlid/"},
#endif
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vireo::ComputeProfileFolder(c.workingDirectory), c.profileFolder);
    }
}

}  // namespace
