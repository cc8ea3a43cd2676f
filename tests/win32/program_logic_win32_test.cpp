// The program's own rules that need no toolkit, built for Windows and run under Wine: names
// and extensions, the profile folder from a Windows working directory, reading a profile, the
// About text's date.
#include <gtest/gtest.h>

#include "about/about_text.h"
#include "app/profile.h"
#include "fileops/file_name_rules.h"
#include "files_fault_cases.h"
#include "platform/dialogs.h"
#include "platform/filelist.h"

// The Win32 toolkit layer is not there yet. The program files above reach it from functions
// these tests never call; these stand-ins only say so if one ever is.
namespace platform {
int FileListFirstSelectedRow(int) {
    ADD_FAILURE() << "the file list is not there yet on Windows";
    return -1;
}
int FileListRowCount(int) {
    ADD_FAILURE() << "the file list is not there yet on Windows";
    return 0;
}
int FileListRowState(int, int) {
    ADD_FAILURE() << "the file list is not there yet on Windows";
    return 0;
}
std::string FileListRowName(int, int) {
    ADD_FAILURE() << "the file list is not there yet on Windows";
    return {};
}
std::string ChooseFileToOpen(const std::string&, const std::string&, const std::string&) {
    ADD_FAILURE() << "the dialogs are not there yet on Windows";
    return {};
}
}  // namespace platform

namespace {

using namespace win_test;
using files_test::HeldOpen;

// The split is at the last dot, so "archive.tar.gz" gives "archive.tar" and "gz". A dot in first
// place starts no extension, and a tail holding a space, as in "doc x", is not one either.
TEST(NameRules, SplitTheExtensionAsRenameDoes) {
    const struct {
        std::string name;
        std::string base;
        std::string extension;
        // "README" and "rapport." both have an empty extension; this flag alone tells that the
        // second name ended with a dot, which its base no longer shows.
        bool hasExtension;
    } cases[] = {
        {"rapport.txt", "rapport", "txt", true},
        {"README", "README", "", false},
        {"archive.tar.gz", "archive.tar", "gz", true},
        {".profil", ".profil", "", false},
        {"notes de r\xc3\xa9union.doc x", "notes de r\xc3\xa9union.doc x", "", false},
        {"rapport.", "rapport", "", true},
        {"Vid\xc3\xa9o.mp4", "Vid\xc3\xa9o", "mp4", true},
    };
    for (const auto& c : cases) {
        const vireo::SplitName split = vireo::SplitExtension(c.name);
        EXPECT_EQ(split.base, c.base) << c.name;
        EXPECT_EQ(split.extension, c.extension) << c.name;
        EXPECT_EQ(split.hasExtension, c.hasExtension) << c.name;
    }
}

TEST(NameRules, PlainNamesStayInTheirFolder) {
    EXPECT_TRUE(vireo::IsPlainName("Nouveau dossier"));
    EXPECT_TRUE(vireo::IsPlainName("\xc3\xa9t\xc3\xa9"));
    // Both separators are refused, since Windows accepts either one in a path. The empty name and
    // the two dot names would stand for a folder rather than something in it.
    for (const char* name : {"", ".", "..", "a\\b", "a/b", "..\\haut", "C:\\"}) {
        EXPECT_FALSE(vireo::IsPlainName(name)) << name;
    }
}

// A separator is added when the working directory lacks one and is not doubled when it is there,
// as with a drive's root. The result ends with a separator, ready for a file name.
TEST(ProfileFolder, FollowsAWindowsWorkingDirectory) {
    EXPECT_EQ(vireo::ComputeProfileFolder("C:\\Travail"), "C:\\Travail\\Korvel Data\\Quenlid\\");
    EXPECT_EQ(vireo::ComputeProfileFolder("C:\\Travail\\"), "C:\\Travail\\Korvel Data\\Quenlid\\");
    EXPECT_EQ(vireo::ComputeProfileFolder("D:\\"), "D:\\Korvel Data\\Quenlid\\");
}

TEST(Profile, ReadsNameAndFolderAndNothingWhileInUse) {
    WinTree tree;
    // The first line is the name and the second the folder. Neither keeps its CR LF, the folder
    // keeps its final backslash, and the lines from "[Section]" on reach neither field.
    const std::string path =
        tree.MakeFile("Korvel Data/Quenlid/Poste \xc3\xa9t\xc3\xa9.ini",
                      "Poste principal\r\nD:\\Sauvegardes\\\r\n[Section]\r\nCl\xc3\xa9=1\r\n");
    vireo::BackupProfile profile;
    ASSERT_TRUE(vireo::ReadBackupProfile(path, profile));
    EXPECT_EQ(profile.ProfileName, "Poste principal");
    EXPECT_EQ(profile.BackupFolder, "D:\\Sauvegardes\\");

    // The flags given here share everything, so the refusal below has to come from what the reader
    // itself asks for. The object lives to the end of the test and keeps the file open meanwhile.
    const HeldOpen other(path, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    // Filled beforehand to show that a failed read leaves the caller's profile untouched.
    vireo::BackupProfile kept{"avant", "C:\\"};
    EXPECT_FALSE(vireo::ReadBackupProfile(path, kept));
    EXPECT_EQ(kept.ProfileName, "avant");
    EXPECT_EQ(kept.BackupFolder, "C:\\");
}

TEST(AboutText, DateOfTheBuildInUtc) {
    // This is exactly midnight UTC (19917 * 86400), so a date computed in a zone west of Greenwich
    // would be the 12th.
    EXPECT_EQ(vireo::FormatBuildDate(1720828800), "13.07.2024");
    EXPECT_EQ(vireo::FormatBuildDate(0), "01.01.1970");
    // One second before the epoch belongs to the day before; rounding the days toward zero would
    // give 01.01.1970.
    EXPECT_EQ(vireo::FormatBuildDate(-1), "31.12.1969");
    EXPECT_NE(vireo::AboutText(1720828800).find(" le 13.07.2024\r\r"), std::string::npos);
}

}  // namespace
