// Profile files on Windows (exclusive open, lines as UTF-8), the working directory and the
// shell's known folders with the overrides the tests use.
#include <gtest/gtest.h>

#include <vector>

#include "platform/files.h"
#include "win32/win_fault_cases.h"

namespace {

using namespace win_test;

// Exercises the text-file, path and known-folder calls of platform, mostly on real files that each
// test builds in its own WinTree. Text files go through an integer handle, where 0 means the open
// failed. ReadAllLines opens, reads a fixed number of lines and closes; the caller gives the
// number because a read past the end returns "" just as an empty line does. The working directory
// and the folder overrides belong to the whole process, so the tests that change them put them
// back.
std::vector<std::string> ReadAllLines(const std::string& path, int count) {
    std::vector<std::string> lines;
    const int file = platform::OpenTextFileExclusive(path);
    // ASSERT_NE would not compile here, as it returns without a value; after a failed open the
    // reads simply go on with 0.
    EXPECT_NE(file, 0) << path;
    for (int i = 0; i < count; ++i) {
        lines.push_back(platform::ReadTextLine(file));
    }
    // The handle is exclusive, so one left open would get in the way of the next case, which uses
    // the same file name.
    platform::CloseTextFile(file);
    return lines;
}

struct LinesCase {
    const char* what;
    std::string content;
    std::vector<std::string> lines;  // then "" for every further read
};

// CR LF, LF and a lone CR each end a line, and a last line without an ending still counts. Bytes
// that are no UTF-8 are replaced in two ways: a lead byte without its continuation becomes U+FFFD
// (EF BF BD) and the byte after it is kept, so C3 followed by "(" gives U+FFFD and "(". A byte
// that can start no sequence, such as 80 or F8, becomes "?".
const LinesCase kLines[] = {
    {"CR LF", "Poste\r\nD:\\Sauvegardes\\\r\nrest\r\n", {"Poste", "D:\\Sauvegardes\\", "rest"}},
    {"LF", "Poste\nD:\\Sauvegardes\\\n", {"Poste", "D:\\Sauvegardes\\"}},
    {"lone CR", "Poste\rD:\\S\\", {"Poste", "D:\\S\\"}},
    {"empty lines", "\r\n\n\r", {"", "", ""}},
    {"byte-order mark kept", "\xef\xbb\xbfNom\n", {"\xef\xbb\xbfNom"}},
    {"accents",
     "Vid\xc3\xa9os \xc3\xa0 l'\xc3\xa9t\xc3\xa9",
     {"Vid\xc3\xa9os \xc3\xa0 l'\xc3\xa9t\xc3\xa9"}},
    {"single-byte code page", "Vid\xe9os\n", {"Vid\xef\xbf\xbdos"}},
    {"no sequence starts there", "a\x80\xf8z", {"a??z"}},
    {"broken sequence", "a\xc3(b", {"a\xef\xbf\xbd(b"}},
    {"spaces kept", "  Nom  \n", {"  Nom  "}},
    {"long line", std::string(10000, 'x') + "\nfin", {std::string(10000, 'x'), "fin"}},
};

TEST(TextFile, ReadsLinesAsUtf8) {
    WinTree tree;
    for (const LinesCase& c : kLines) {
        const std::string path = tree.MakeFile("profil \xc3\xa9t\xc3\xa9.ini", c.content);
        std::vector<std::string> expected = c.lines;
        // Two reads beyond the content: the "LF" case has two lines, so four reads are made and
        // the last two must give "".
        expected.push_back("");
        expected.push_back("");
        EXPECT_EQ(ReadAllLines(path, static_cast<int>(expected.size())), expected) << c.what;
    }
}

TEST(TextFile, OpenFailsWhileAnotherProgramHoldsTheFile) {
    WinTree tree;
    const std::string path = tree.MakeFile("profil.ini", "Nom\nDossier\n");
    {
        // Even a holder that lets everyone read, write and delete keeps the profile closed.
        const HeldOpen other(path, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
        EXPECT_EQ(platform::OpenTextFileExclusive(path), 0);
    }
    // HeldOpen's scope has ended, so the same path must open now; this shows the refusal came from
    // the holder and not from the file.
    const int file = platform::OpenTextFileExclusive(path);
    ASSERT_NE(file, 0);
    // ... and while the program reads it, nobody else opens it.
    const HANDLE intruder = CreateFileW(ToWide(path).c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(intruder, INVALID_HANDLE_VALUE);
    // Runs only when the expectation above has failed, so that the unexpected handle does not stay
    // open.
    if (intruder != INVALID_HANDLE_VALUE) {
        CloseHandle(intruder);
    }
    EXPECT_EQ(platform::ReadTextLine(file), "Nom");
    platform::CloseTextFile(file);
}

TEST(TextFile, RefusesWhatIsNoFile) {
    WinTree tree;
    EXPECT_EQ(platform::OpenTextFileExclusive(""), 0);
    EXPECT_EQ(platform::OpenTextFileExclusive(tree.Path("absent.ini")), 0);
    EXPECT_EQ(platform::OpenTextFileExclusive(tree.MakeDir("dossier.ini")), 0);
    // A number no open returned: reading gives "" and closing must simply return.
    EXPECT_EQ(platform::ReadTextLine(12345), "");
    platform::CloseTextFile(12345);
}

TEST(WorkingDirectory, FollowsTheProcessWithATrailingBackslash) {
    WinTree tree;
    const std::string folder = tree.MakeDir("travail \xc3\xa9t\xc3\xa9");
    wchar_t before[MAX_PATH + 1];
    GetCurrentDirectoryW(MAX_PATH + 1, before);
    // Stopping here is harmless, as the directory has not changed yet; after this line nothing may
    // return before the restore.
    ASSERT_TRUE(SetCurrentDirectoryW(ToWide(folder).c_str()));
    const std::string seen = platform::WorkingDirectory();
    SetCurrentDirectoryW(before);
    EXPECT_EQ(seen, folder);
    EXPECT_EQ(platform::PathSeparator(), "\\");
}

TEST(KnownFolders, AreTheShellsFoldersUnlessOverridden) {
    using platform::KnownFolder;
    for (KnownFolder folder : {KnownFolder::Documents, KnownFolder::Pictures, KnownFolder::Videos,
                               KnownFolder::Music, KnownFolder::ProgramFiles}) {
        const std::string path = platform::KnownFolderPath(folder);
        // Must be an ASSERT, because back() on an empty string is undefined.
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(path.back(), '\\') << path;
        EXPECT_EQ(platform::PathKind(path), platform::kPathFolder) << path;
    }
    const std::string documents = platform::KnownFolderPath(KnownFolder::Documents);
    platform::OverrideKnownFolder(KnownFolder::Documents, "D:\\Ailleurs\\");
    // An empty override is a value of its own and comes back as "", while std::nullopt removes the
    // override and brings the shell's folder back.
    platform::OverrideKnownFolder(KnownFolder::Music, "");
    EXPECT_EQ(platform::KnownFolderPath(KnownFolder::Documents), "D:\\Ailleurs\\");
    EXPECT_EQ(platform::KnownFolderPath(KnownFolder::Music), "");
    platform::OverrideKnownFolder(KnownFolder::Documents, std::nullopt);
    platform::OverrideKnownFolder(KnownFolder::Music, std::nullopt);
    EXPECT_EQ(platform::KnownFolderPath(KnownFolder::Documents), documents);
    EXPECT_FALSE(platform::KnownFolderPath(KnownFolder::Music).empty());
}

}  // namespace

namespace {

TEST(PathText, ReadsPathsAsWindowsDoes) {
    EXPECT_TRUE(platform::IsPathSeparator('\\'));
    EXPECT_TRUE(platform::IsPathSeparator('/'));
    EXPECT_FALSE(platform::IsPathSeparator(':'));

    // Usable means a full path, from a drive root or a share; "C:a.txt" depends on the drive's
    // current directory and is refused. The length 6 keeps the NUL and the "b" in the string,
    // which would otherwise end as the valid "C:\a". A lone E9 is no UTF-8, but ED A0 80 is an
    // unpaired surrogate in WTF-8, which a Windows name can hold.
    const struct {
        std::string path;
        bool usable;
    } cases[] = {
        {"C:\\Dossier\\a.txt", true},
        {"C:/Dossier/a.txt", true},
        {"\\\\serveur\\partage\\a.txt", true},
        {"Dossier\\a.txt", false},
        {"C:a.txt", false},
        {"", false},
        {std::string("C:\\a\0b", 6), false},
        {"C:\\Vid\xe9os", false},
        {"C:\\d\xed\xa0\x80x", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::IsUsablePath(c.path), c.usable) << c.path;
    }
    // Differs in separators and in case, also outside ASCII: C3 89 is the capital of C3 A9.
    EXPECT_TRUE(
        platform::SamePathText("C:\\Dossier\\\xc3\x89t\xc3\xa9", "c:/dossier/\xc3\xa9T\xc3\x89"));
    EXPECT_FALSE(platform::SamePathText("C:\\Dossier\\a", "C:\\Dossier\\b"));
}

TEST(PathText, CanonicalPathResolvesStepsAndCase) {
    WinTree tree;
    const std::string file = tree.MakeFile("Dossier/Fichier.txt");
    const std::string roundabout = tree.Path("Dossier/../Dossier/./FICHIER.TXT");
    // SamePathText ignores case and separator style, so this pins only that the "." and ".." steps
    // are resolved.
    EXPECT_TRUE(platform::SamePathText(platform::CanonicalPath(roundabout), file));
    const std::string folder = platform::CanonicalPath(tree.Path("Dossier/"));
    EXPECT_TRUE(platform::SamePathText(folder, tree.Path("Dossier"))) << folder;
    // A path that does not exist has no canonical form, so "" also serves as the failure result.
    EXPECT_EQ(platform::CanonicalPath(tree.Path("absent")), "");
    EXPECT_EQ(platform::CanonicalPath(""), "");
}

}  // namespace
