// The freedesktop.org trash, checked through a real trash client. The process gets a home
// of its own before anything reads it, so the user's real trash is never touched.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/files.h"
#include "support/temp_tree.h"

namespace {

using testing_support::TempTree;

// Set while static objects are built: GLib reads the home and data folders once, at its
// first call, and keeps them.
const struct TemporaryHome {
    TemporaryHome() {
        char pattern[] = "/tmp/kv-trash-home-XXXXXX";
        path = mkdtemp(pattern);
        setenv("HOME", path.c_str(), 1);
        setenv("XDG_DATA_HOME", (path + "/.local/share").c_str(), 1);
    }
    ~TemporaryHome() { QDir(QString::fromStdString(path)).removeRecursively(); }
    std::string path;
} kHome;

// What the trash-cli client lists: one "date time original-path" line per trashed item.
QString TrashList() {
    QProcess client;
    client.start("trash-list", {});
    if (!client.waitForFinished(30000)) {
        return {};
    }
    return QString::fromUtf8(client.readAllStandardOutput());
}

bool Listed(const QString& listing, const QString& originalPath) {
    for (const QString& line : listing.split('\n')) {
        if (line.endsWith(" " + originalPath)) {
            return true;
        }
    }
    return false;
}

bool Exists(const QString& path) {
    struct stat st;
    return lstat(QFile::encodeName(path).constData(), &st) == 0;
}

TEST(TrashPath, SendsFilesAndFoldersToTheTrash) {
    TempTree tree;
    const QString file = tree.CreateFile("rapport.txt", "texte");
    tree.CreateFile("dossier/dedans.txt", "contenu");
    const QString folder = tree.Path("dossier/");

    ASSERT_TRUE(platform::TrashPath(file));
    ASSERT_TRUE(platform::TrashPath(folder));

    EXPECT_FALSE(Exists(file));
    EXPECT_FALSE(Exists(tree.Path("dossier")));
    const QString listing = TrashList();
    EXPECT_TRUE(Listed(listing, file)) << listing.toStdString();
    EXPECT_TRUE(Listed(listing, tree.Path("dossier"))) << listing.toStdString();
}

TEST(TrashPath, KeepsBothItemsOfTheSameName) {
    TempTree tree;
    const QString first = tree.CreateFile("un/photo.jpg", "first");
    const QString second = tree.CreateFile("deux/photo.jpg", "second");

    ASSERT_TRUE(platform::TrashPath(first));
    ASSERT_TRUE(platform::TrashPath(second));

    const QString listing = TrashList();
    EXPECT_TRUE(Listed(listing, first)) << listing.toStdString();
    EXPECT_TRUE(Listed(listing, second)) << listing.toStdString();
}

TEST(TrashPath, RefusesWhatItCannotTrash) {
    TempTree tree;
    const QString file = tree.CreateFile("reste.txt", "stays");
    const QString relative = QDir::current().relativeFilePath(file);

    EXPECT_FALSE(platform::TrashPath(relative));
    EXPECT_FALSE(platform::TrashPath(tree.Path("absent.txt")));
    EXPECT_FALSE(platform::TrashPath(""));
    EXPECT_TRUE(Exists(file));
}

// A memory file system has no trash: the item must stay where it is, never be deleted.
TEST(TrashPath, NeverDeletesWhereThereIsNoTrash) {
    QTemporaryDir memory("/dev/shm/kv-trash-XXXXXX");
    if (!memory.isValid()) {
        GTEST_SKIP() << "no /dev/shm here";
    }
    const QString file = memory.filePath("memo.txt");
    QFile(file).open(QIODevice::WriteOnly);

    if (platform::TrashPath(file)) {
        EXPECT_TRUE(Listed(TrashList(), file));
    } else {
        EXPECT_TRUE(Exists(file));
    }
}

// Items of another volume go to that volume's own trash folder, .Trash-<uid> at its top.
TEST(TrashPath, UsesTheTrashOfAnotherVolume) {
    TempTree tree;
    const QString image = tree.Path("volume.img");
    const QString top = tree.CreateDir("volume");
    if (QProcess::execute("mkfs.ext4", {"-q", image, "4M"}) != 0 ||
        QProcess::execute("mount", {"-o", "loop", image, top}) != 0) {
        GTEST_SKIP() << "no loop mount here";
    }
    const QString file = tree.CreateFile("volume/sur-le-volume.txt", "on the volume");

    EXPECT_TRUE(platform::TrashPath(file));
    EXPECT_FALSE(Exists(file));
    EXPECT_TRUE(Listed(TrashList(), file));
    const QString own = top + ".Trash-" + QString::number(getuid());
    EXPECT_TRUE(Exists(own + "/files/sur-le-volume.txt"));
    EXPECT_TRUE(Exists(own + "/info/sur-le-volume.txt.trashinfo"));
    QProcess::execute("umount", {top});
}

}  // namespace
