// The working directory, the user's folders and the rules of path texts, on both systems: the
// file system's bytes on Linux (its user folders read afresh from the environment and the
// freedesktop.org user-dirs.dirs file on every call), UTF-8 on Windows (the shell's known
// folders); and on both, an override the tests set answers until it is lifted.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "files_fault_cases.h"
#include "platform/files.h"
#include "support/temp_tree.h"

namespace {

using platform::KnownFolder;
using testing_support::TempTree;

// A path of the program's (the system's bytes on Linux, UTF-8 on Windows) for the standard
// library.
std::filesystem::path Native(const std::string& path) {
#ifdef _WIN32
    return std::filesystem::path(reinterpret_cast<const char8_t*>(path.c_str()));
#else
    return std::filesystem::path(path);
#endif
}

TEST(KnownFolders, AnOverrideAnswersUntilItIsLifted) {
    TempTree tree;
    const std::string elsewhere = tree.CreateDir("Ailleurs \xc3\xa9t\xc3\xa9");
    const std::string documents = platform::KnownFolderPath(KnownFolder::Documents);
    const std::string music = platform::KnownFolderPath(KnownFolder::Music);
    platform::OverrideKnownFolder(KnownFolder::Documents, elsewhere);
    platform::OverrideKnownFolder(KnownFolder::Music, "");
    EXPECT_EQ(platform::KnownFolderPath(KnownFolder::Documents), elsewhere);
    EXPECT_EQ(platform::KnownFolderPath(KnownFolder::Music), "");
    platform::OverrideKnownFolder(KnownFolder::Documents, std::nullopt);
    platform::OverrideKnownFolder(KnownFolder::Music, std::nullopt);
    EXPECT_EQ(platform::KnownFolderPath(KnownFolder::Documents), documents);
    EXPECT_EQ(platform::KnownFolderPath(KnownFolder::Music), music);
    EXPECT_FALSE(music.empty());
}

TEST(WorkingDirectory, IsTheFoldersOwnBytesWithASeparator) {
    TempTree tree;
    // A name in Latin-1 on Linux, bytes no other encoding would give; UTF-8 on Windows.
    const std::string name = BY_SYSTEM("travail \xE9t\xE9", "travail \xc3\xa9t\xc3\xa9");
    const std::string folder = tree.CreateDir(name);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(Native(folder));
    const std::string working = platform::WorkingDirectory();
    std::filesystem::current_path(previous);
#ifdef _WIN32
    EXPECT_EQ(working, folder);
    EXPECT_EQ(platform::PathSeparator(), "\\");
#else
    // A temporary folder reached through a link is named by its real path.
    EXPECT_EQ(platform::CanonicalPath(working), platform::CanonicalPath(folder));
    EXPECT_EQ(working.back(), '/');
    EXPECT_NE(working.find(name), std::string::npos);
    EXPECT_EQ(platform::PathSeparator(), "/");
#endif
}

TEST(PathTexts, OnlyAnAbsolutePathWithoutAZeroByteNamesAnItem) {
    const struct {
        std::string path;
        bool usable;
    } cases[] = {
        {"", false},
        {"Korvel Data", false},
        {"./photo", false},
#ifdef _WIN32
        {"C:\\Dossier\\a.txt", true},
        {"C:/Dossier/a.txt", true},
        {"\\\\serveur\\partage\\a.txt", true},
        {"Dossier\\a.txt", false},
        {"C:a.txt", false},
        {std::string("C:\\a\0b", 6), false},
        // Not WTF-8: no Windows name holds it. An unpaired surrogate is one.
        {"C:\\Vid\xe9os", false},
        {"C:\\d\xed\xa0\x80x", true},
#else
        // Any bytes but a zero one, a line feed included.
        {"/tmp/caf\xE9.txt", true},
        {"/tmp/photo\nKorvel Data", true},
        {"/", true},
        {std::string("/tmp/a\0b", 8), false},
#endif
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::IsUsablePath(c.path), c.usable) << c.path;
    }
#ifndef _WIN32
    EXPECT_EQ(platform::CanonicalPath(std::string("/tmp\0/x", 7)), "");
    EXPECT_EQ(platform::PathKind(std::string("/tmp\0", 5)), platform::kPathMissing);
#endif
}

TEST(PathTexts, SeparatorsAndSamenessAreTheSystems) {
    EXPECT_TRUE(platform::IsPathSeparator('/'));
    EXPECT_EQ(platform::IsPathSeparator('\\'), BY_SYSTEM(false, true));
    EXPECT_FALSE(platform::IsPathSeparator(':'));
    const struct {
        std::string first;
        std::string second;
        bool same;
    } cases[] = {
        {"/Dossier/a", "/Dossier/a", true},
        {"/Dossier/a", "/Dossier/b", false},
        // Windows compares names without regard to case, accented letters too.
        {"C:\\Dossier\\\xc3\x89t\xc3\xa9", "c:/dossier/\xc3\xa9T\xc3\x89", BY_SYSTEM(false, true)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::SamePathText(c.first, c.second), c.same) << c.first << " " << c.second;
    }
}

TEST(PathTexts, CanonicalPathResolvesSteps) {
    TempTree tree;
    const std::string file = tree.CreateFile("Dossier/Fichier.txt");
    const std::string roundabout = tree.Path("Dossier/../Dossier/./Fichier.txt");
    EXPECT_TRUE(
        platform::SamePathText(platform::CanonicalPath(roundabout), platform::CanonicalPath(file)));
    const std::string folder = platform::CanonicalPath(tree.Path("Dossier/"));
    EXPECT_TRUE(platform::SamePathText(folder, platform::CanonicalPath(tree.Path("Dossier"))))
        << folder;
    EXPECT_NE(folder.back(), platform::PathSeparator()[0]) << folder;
    EXPECT_EQ(platform::CanonicalPath(tree.Path("absent")), "");
    EXPECT_EQ(platform::CanonicalPath(""), "");
#ifdef _WIN32
    // ... and the names' case, as the folder holds them; the temporary folder is named in its
    // long form already.
    EXPECT_TRUE(platform::SamePathText(platform::CanonicalPath(file), file));
    EXPECT_TRUE(platform::SamePathText(
        platform::CanonicalPath(tree.Path("Dossier/../Dossier/./FICHIER.TXT")), file));
#endif
}

#ifdef _WIN32

TEST(KnownFolders, AreTheShellsFolders) {
    for (KnownFolder folder : {KnownFolder::Documents, KnownFolder::Pictures, KnownFolder::Videos,
                               KnownFolder::Music, KnownFolder::ProgramFiles}) {
        const std::string path = platform::KnownFolderPath(folder);
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(path.back(), '\\') << path;
        EXPECT_EQ(platform::PathKind(path), platform::kPathFolder) << path;
    }
}

#else

// Checks where the platform finds the user's folders and the working directory, and which path
// texts it accepts, with names that aren't valid UTF-8 so that any re-encoding shows. The
// environment, the current directory and the folder overrides belong to the whole process, so each
// test puts back what it changes. For variables this class does so: it sets one for the length of
// a scope and restores it at the end.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        // Copied before setenv runs, because the pointer from getenv may no longer be valid after
        // the variable changes.
        if (const char* current = std::getenv(name)) {
            saved_ = current;
        }
        setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (saved_) {
            setenv(name_, saved_->c_str(), 1);
        } else {
            // A variable that wasn't set is removed again; setting it to an empty text would leave
            // a different environment.
            unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
    const char* name_;
    std::optional<std::string> saved_;
};

TEST(KnownFolders, ComeFromUserDirsByteForByteWithTheHomeForTheRest) {
    TempTree tree;
    const std::string home = tree.CreateDir("maison \xE9t\xE9");
    const ScopedVariable homeVariable("HOME", home);
    const ScopedVariable config("XDG_CONFIG_HOME", tree.Path("config"));
    tree.CreateFile("config/user-dirs.dirs",
                    "# written by xdg-user-dirs-update\n"
                    "XDG_DOCUMENTS_DIR=\"$HOME/Mes documents \xE9t\xE9\"\n"
                    "XDG_PICTURES_DIR=\"/srv/images \\\"partag\xE9\\\"es\"\n"
                    "XDG_VIDEOS_DIR=\"relatif\"\n"
                    "XDG_MUSIC_DIR=$HOME/Musique\n");
    const struct {
        KnownFolder folder;
        std::string path;
    } cases[] = {
        {KnownFolder::Documents, home + "Mes documents \xE9t\xE9/"},
        {KnownFolder::Pictures, "/srv/images \"partag\xE9\"es/"},
        // Not an absolute folder: the usual folder in the home.
        {KnownFolder::Videos, home + "Videos/"},
        {KnownFolder::Music, home + "Musique/"},
        {KnownFolder::ProgramFiles, "/usr/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::KnownFolderPath(c.folder), c.path) << static_cast<int>(c.folder);
    }
}

TEST(KnownFolders, WithoutUserDirsTheyAreTheUsualFoldersOfTheHome) {
    TempTree tree;
    const ScopedVariable homeVariable("HOME", tree.Root());
    const ScopedVariable config("XDG_CONFIG_HOME", tree.Path("nulle-part"));
    EXPECT_EQ(platform::KnownFolderPath(KnownFolder::Documents), tree.Path("Documents/"));
    EXPECT_EQ(platform::KnownFolderPath(KnownFolder::Music), tree.Path("Music/"));
}

#endif

}  // namespace
