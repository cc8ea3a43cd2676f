// The working directory and the user's folders, as the file system's bytes: read afresh from
// the environment and the freedesktop.org user-dirs.dirs file on every call.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/files.h"
#include "support/temp_tree.h"

namespace {

using platform::KnownFolder;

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
    testing_support::TempTree tree;
    const std::string home = tree.CreateDir("maison \xE9t\xE9");
    // Declared after the tree, so both variables are restored before the tree they point into is
    // destroyed.
    const ScopedVariable homeVariable("HOME", home);
    const ScopedVariable config("XDG_CONFIG_HOME", tree.Path("config"));
    // The lines differ on purpose: a quoted path under $HOME, an absolute one with escaped quotes,
    // a relative one that must be ignored, and one without quotes.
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
    testing_support::TempTree tree;
    const ScopedVariable homeVariable("HOME", tree.Root());
    // This folder is never created, so there is no user-dirs.dirs to read.
    const ScopedVariable config("XDG_CONFIG_HOME", tree.Path("nulle-part"));
    EXPECT_EQ(platform::KnownFolderPath(KnownFolder::Documents), tree.Path("Documents/"));
    EXPECT_EQ(platform::KnownFolderPath(KnownFolder::Music), tree.Path("Music/"));
}

TEST(KnownFolders, AnOverrideAnswersUntilItIsLifted) {
    const std::string system = platform::KnownFolderPath(KnownFolder::Music);
    // An empty text is an override in its own right; only nullopt lifts it.
    platform::OverrideKnownFolder(KnownFolder::Music, "");
    EXPECT_EQ(platform::KnownFolderPath(KnownFolder::Music), "");
    platform::OverrideKnownFolder(KnownFolder::Music, std::nullopt);
    EXPECT_EQ(platform::KnownFolderPath(KnownFolder::Music), system);
}

TEST(WorkingDirectory, IsTheFoldersOwnBytesWithASeparator) {
    testing_support::TempTree tree;
    const std::string folder = tree.CreateDir("travail \xE9t\xE9");
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    const std::string working = platform::WorkingDirectory();
    // Put back before the checks, so that a failure can't leave later tests in a folder about to
    // vanish.
    std::filesystem::current_path(previous);
    // Compared in canonical form, since the temporary folder may be reached through a symbolic
    // link that the working directory shows resolved.
    EXPECT_EQ(platform::CanonicalPath(working), platform::CanonicalPath(folder));
    EXPECT_EQ(working.back(), '/');
    EXPECT_NE(working.find("travail \xE9t\xE9"), std::string::npos);
}

TEST(PathTexts, OnlyAnAbsolutePathWithoutAZeroByteNamesAnItem) {
    const struct {
        std::string path;
        bool usable;
    } cases[] = {
        {"/tmp/caf\xE9.txt", true},
        {"/tmp/photo\nKorvel Data", true},
        {"/", true},
        {"Korvel Data", false},
        {"./photo", false},
        {"", false},
        {std::string("/tmp/a\0b", 8), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::IsUsablePath(c.path), c.usable) << c.path;
    }
    // The explicit lengths keep the zero byte in the text. Built from the bare literal, both would
    // stop at "/tmp", an existing folder, and the checks would prove nothing.
    EXPECT_EQ(platform::CanonicalPath(std::string("/tmp\0/x", 7)), "");
    EXPECT_EQ(platform::PathKind(std::string("/tmp\0", 5)), platform::kPathMissing);
}

}  // namespace
