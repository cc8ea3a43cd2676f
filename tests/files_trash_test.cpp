// The freedesktop.org trash, checked through a real trash client. The process gets a home
// of its own before anything reads it, so the user's real trash is never touched.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "support/private_home.h"
#include "support/temp_tree.h"
#include "support/test_volumes.h"

namespace {

using testing_support::TempTree;

const testing_support::PrivateHome kHome("trash");

// Runs a program with its arguments, no shell in between; its exit code, -1 when it did not run.
int Execute(const std::vector<std::string>& command) {
    const pid_t child = fork();
    if (child == 0) {
        std::vector<char*> argv;
        for (const std::string& part : command) {
            argv.push_back(const_cast<char*>(part.c_str()));
        }
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

// What the trash-cli client lists: one "date time original-path" line per trashed item.
std::string TrashList() {
    FILE* client = popen("trash-list", "r");
    if (client == nullptr) {
        return {};
    }
    std::string listing;
    char buffer[4096];
    while (const std::size_t got = fread(buffer, 1, sizeof buffer, client)) {
        listing.append(buffer, got);
    }
    pclose(client);
    return listing;
}

bool Listed(const std::string& listing, const std::string& originalPath) {
    std::istringstream lines(listing);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.ends_with(" " + originalPath)) {
            return true;
        }
    }
    return false;
}

bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

TEST(TrashPath, SendsFilesAndFoldersToTheTrash) {
    TempTree tree;
    const std::string file = tree.CreateFile("rapport.txt", "texte");
    tree.CreateFile("dossier/dedans.txt", "contenu");
    const std::string folder = tree.Path("dossier/");

    ASSERT_TRUE(platform::TrashPath(file));
    ASSERT_TRUE(platform::TrashPath(folder));

    EXPECT_FALSE(Exists(file));
    EXPECT_FALSE(Exists(tree.Path("dossier")));
    const std::string listing = TrashList();
    EXPECT_TRUE(Listed(listing, file)) << listing;
    EXPECT_TRUE(Listed(listing, tree.Path("dossier"))) << listing;
}

TEST(TrashPath, KeepsBothItemsOfTheSameName) {
    TempTree tree;
    const std::string first = tree.CreateFile("un/photo.jpg", "first");
    const std::string second = tree.CreateFile("deux/photo.jpg", "second");

    ASSERT_TRUE(platform::TrashPath(first));
    ASSERT_TRUE(platform::TrashPath(second));

    const std::string listing = TrashList();
    EXPECT_TRUE(Listed(listing, first)) << listing;
    EXPECT_TRUE(Listed(listing, second)) << listing;
}

TEST(TrashPath, RefusesWhatItCannotTrash) {
    TempTree tree;
    const std::string file = tree.CreateFile("reste.txt", "stays");
    const std::string relative =
        std::filesystem::relative(file, std::filesystem::current_path()).string();

    EXPECT_FALSE(platform::TrashPath(relative));
    EXPECT_FALSE(platform::TrashPath(tree.Path("absent.txt")));
    EXPECT_FALSE(platform::TrashPath(""));
    EXPECT_TRUE(Exists(file));
}

// A memory file system has no trash: the item must stay where it is, never be deleted.
TEST(TrashPath, NeverDeletesWhereThereIsNoTrash) {
    TempTree memory("/dev/shm");
    if (!memory.Valid()) {
        GTEST_SKIP() << "no /dev/shm here";
    }
    const std::string file = memory.CreateFile("memo.txt", "");

    const int error = platform::TrashPathError(file);
    if (error == 0) {
        EXPECT_TRUE(Listed(TrashList(), file));
    } else {
        EXPECT_TRUE(Exists(file));
        // GIO's own reason comes through, not a guess of ours.
        EXPECT_EQ(error, ENOTSUP) << std::strerror(error);
    }
}

// Items of another volume go to that volume's own trash folder, .Trash-<uid> at its top.
TEST(TrashPath, UsesTheTrashOfAnotherVolume) {
    TempTree tree;
    const std::string image = tree.Path("volume.img");
    const std::string top = tree.CreateDir("volume");
    if (Execute({"mkfs.ext4", "-q", image, "4M"}) != 0 ||
        Execute({"mount", "-o", "loop", image, top}) != 0) {
        GTEST_SKIP() << "no loop mount here";
    }
    const std::string file = tree.CreateFile("volume/sur-le-volume.txt", "on the volume");

    EXPECT_TRUE(platform::TrashPath(file));
    EXPECT_FALSE(Exists(file));
    EXPECT_TRUE(Listed(TrashList(), file));
    const std::string own = top + ".Trash-" + std::to_string(getuid());
    EXPECT_TRUE(Exists(own + "/files/sur-le-volume.txt"));
    EXPECT_TRUE(Exists(own + "/info/sur-le-volume.txt.trashinfo"));
    Execute({"umount", top});
}

// A folder with a volume mounted somewhere inside never goes to the trash, whose emptying would
// erase the volume; nor does the volume's own folder. A volume of its own or a folder bound
// there from elsewhere alike.
TEST(TrashPath, KeepsAFolderThatHoldsAMountedVolume) {
    for (const bool bind : {false, true}) {
        SCOPED_TRACE(bind ? "bind mount" : "tmpfs");
        TempTree tree;
        tree.CreateFile("dossier/a.txt", "alpha");
        const std::string at = tree.CreateDir("dossier/sous/cle");
        tree.CreateFile("ailleurs/b.txt", "bound into the tree");
        const testing_support::MountedHere mounted(tree.Path("ailleurs"), at, bind);
        if (!mounted.Mounted()) {
            GTEST_SKIP() << "mounting is not allowed here (needs root)";
        }
        tree.CreateFile("dossier/sous/cle/sur-le-volume.txt", "on the volume");

        for (const char* item : {"dossier/", "dossier/sous/", "dossier/sous/cle/"}) {
            EXPECT_EQ(platform::TrashPathError(tree.Path(item)), EXDEV) << item;
        }
        EXPECT_EQ(tree.Read("dossier/a.txt"), "alpha");
        EXPECT_EQ(tree.Read("dossier/sous/cle/sur-le-volume.txt"), "on the volume");
        EXPECT_FALSE(Listed(TrashList(), tree.Path("dossier")));
        // A folder beside it goes as before.
        tree.CreateFile("voisin/c.txt", "a neighbour");
        EXPECT_TRUE(platform::TrashPath(tree.Path("voisin/")));
    }
}

}  // namespace
