// The compare on what only Linux can show here: a FAT volume through its FUSE driver (times kept
// to two seconds, in local time), a folder the system refuses to open (the file services' fault
// seam), and a generated tree checked against an independent walk of both sides.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "backup/compare.h"
#include "backup_fixture.h"
#include "platform/files/posix/fault_injection.h"
#include "support/temp_tree.h"

namespace {

using backup::CompareState;
using backup::Side;
using backup_test::kBaseTime;
using backup_test::kSecond;
using backup_test::MakeFile;
using backup_test::NodeAt;
using testing_support::TempTree;

std::optional<backup::Comparison> Compare(const std::string& left, const std::string& right,
                                          bool daylight = false) {
    backup::Progress progress;
    backup::CompareOptions options;
    options.time.daylightShiftIsSame = daylight;
    return backup::CompareFolders(left, right, options, progress);
}

std::int64_t ModifiedOf(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_mtim.tv_sec * kSecond + st.st_mtim.tv_nsec : -1;
}

bool HaveCommand(const char* command) {
    return std::system(("command -v " + std::string(command) + " >/dev/null 2>&1").c_str()) == 0;
}

// A FAT image mounted through fusefat for the test's length. FAT keeps local time: the driver
// reads a time back in the zone `zone` it was mounted with.
class FatVolume {
public:
    FatVolume(TempTree& tree, const char* zone) : image_(tree.Path("fat.img")) {
        mount_ = tree.CreateDir("fat");
        if (!HaveCommand("fusefat") || !HaveCommand("mkfs.fat") || !HaveCommand("fusermount")) {
            return;
        }
        if (access(image_.c_str(), F_OK) != 0 &&
            std::system(("mkfs.fat -C '" + image_ + "' 16384 >/dev/null 2>&1").c_str()) != 0) {
            return;
        }
        Mount(zone);
    }
    ~FatVolume() { Unmount(); }
    FatVolume(const FatVolume&) = delete;
    FatVolume& operator=(const FatVolume&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Root() const { return mount_; }
    // The same image again, read in another zone.
    void Remount(const char* zone) {
        Unmount();
        Mount(zone);
    }

private:
    void Mount(const char* zone) {
        mounted_ = std::system(("TZ=" + std::string(zone) + " fusefat -o rw+ '" + image_ + "' '" +
                                mount_ + "' >/dev/null 2>&1")
                                   .c_str()) == 0;
    }
    void Unmount() {
        if (mounted_) {
            std::system(("fusermount -u '" + mount_ + "' >/dev/null 2>&1").c_str());
            mounted_ = false;
        }
    }

    std::string image_;
    std::string mount_;
    bool mounted_ = false;
};

// Files at odd seconds and between seconds, which FAT cannot keep.
const std::int64_t kOffsets[] = {1 * kSecond + 700'000'000, 3 * kSecond, 59 * kSecond + 999'999'999,
                                 0, 2 * kSecond + 1};

TEST(CompareOnFat, TimesFatRoundedAreTheSameAndAnotherZoneIsTheDaylightHour) {
    TempTree tree;
    FatVolume fat(tree, "UTC");
    if (!fat.Mounted()) {
        GTEST_SKIP() << "fusefat and mkfs.fat are needed (and the right to mount through FUSE)";
    }
    const std::string source = tree.CreateDir("source");
    for (std::size_t i = 0; i < std::size(kOffsets); ++i) {
        const std::string name = "photo" + std::to_string(i) + ".jpg";
        const std::string content(100 + i, 'x');
        MakeFile(tree, "source/album/" + name, content, kBaseTime + kOffsets[i]);
        mkdir((fat.Root() + "album").c_str(), 0755);
        const std::string copy = fat.Root() + "album/" + name;
        FILE* file = std::fopen(copy.c_str(), "wb");
        ASSERT_NE(file, nullptr) << copy;
        std::fwrite(content.data(), 1, content.size(), file);
        std::fclose(file);
        backup_test::SetModified(copy, kBaseTime + kOffsets[i]);
    }
    // One file really changed on the volume since.
    MakeFile(tree, "source/changed.txt", "v1");
    FILE* changed = std::fopen((fat.Root() + "changed.txt").c_str(), "wb");
    ASSERT_NE(changed, nullptr);
    std::fputs("v2", changed);
    std::fclose(changed);
    backup_test::SetModified(fat.Root() + "changed.txt", kBaseTime + 60 * kSecond);
    // The volume really lost the odd seconds: otherwise this would show nothing.
    ASSERT_NE(ModifiedOf(fat.Root() + "album/photo0.jpg"), kBaseTime + kOffsets[0]);

    std::optional<backup::Comparison> comparison = Compare(source, fat.Root());
    ASSERT_TRUE(comparison);
    EXPECT_EQ(comparison->Counts().identical, std::size(kOffsets));
    EXPECT_EQ(NodeAt(*comparison, Side::Left, "changed.txt")->leftState, CompareState::OlderHere);
    EXPECT_EQ(comparison->FolderAt(Side::Left, "album")->differingBelow, 0u);

    // Read an hour east, as Windows reads FAT once the clocks have changed.
    fat.Remount("UTC-1");
    ASSERT_EQ(ModifiedOf(fat.Root() + "album/photo3.jpg"), kBaseTime - 3600 * kSecond);
    comparison = Compare(source, fat.Root());
    ASSERT_TRUE(comparison);
    EXPECT_EQ(comparison->Counts().identical, 0u);
    EXPECT_EQ(NodeAt(*comparison, Side::Left, "album/photo1.jpg")->leftState,
              CompareState::NewerHere);
    comparison = Compare(source, fat.Root(), true);
    ASSERT_TRUE(comparison);
    EXPECT_EQ(comparison->Counts().identical, std::size(kOffsets));
    // The file changed a minute later now reads 59 minutes earlier: no daylight hour.
    EXPECT_EQ(comparison->Counts().leftNewer, 1u);
}

TEST(Compare, AFolderTheSystemRefusesToOpenIsUnreadableOnBothSides) {
    TempTree left;
    TempTree right;
    MakeFile(left, "locked/a.txt", "a");
    MakeFile(right, "locked/a.txt", "a");
    MakeFile(right, "locked/b.txt", "b");
    MakeFile(left, "open/c.txt", "c");
    MakeFile(right, "open/c.txt", "c");
    platform::fault_injection::FailNext(platform::fault_injection::Fault::Open, left.Path("locked"),
                                        1, EIO);
    std::optional<backup::Comparison> comparison = Compare(left.Root(), right.Root());
    platform::fault_injection::ClearFaults();
    ASSERT_TRUE(comparison);
    EXPECT_EQ(comparison->Tree(Side::Left).unreadFolders, 1u);
    EXPECT_EQ(comparison->Tree(Side::Left).firstError, EIO);
    const backup::CompareNode* locked = comparison->FolderAt(Side::Left, "locked");
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->leftState, CompareState::Unreadable);
    EXPECT_EQ(locked->rightState, CompareState::Unreadable);
    EXPECT_EQ(NodeAt(*comparison, Side::Right, "locked/b.txt")->rightState,
              CompareState::Unreadable);
    EXPECT_EQ(NodeAt(*comparison, Side::Left, "open/c.txt")->leftState, CompareState::Identical);
    EXPECT_EQ(comparison->Counts().unreadable, 2u);
    EXPECT_EQ(comparison->Counts().onlyRight, 0u);
}

// A tree pair with every kind of difference, names accented, decomposed, not UTF-8, folders
// against files, links, made from a fixed seed.
void MakeMixedPair(TempTree& left, TempTree& right) {
    std::mt19937 random(20240614);
    const std::vector<std::string> folders = {"",
                                              "docs/",
                                              "docs/été/",
                                              "photos/",
                                              "photos/2023/",
                                              "photos/2023/mai/",
                                              "musique/à trier/",
                                              "e\xCC\x81"
                                              "cole/"};
    for (int i = 0; i < 1500; ++i) {
        const std::string folder = folders[random() % folders.size()];
        const std::string name =
            folder + (i % 5 == 0 ? "résumé " : "fichier ") + std::to_string(i) + ".txt";
        const std::int64_t time =
            kBaseTime + static_cast<std::int64_t>(random() % 100000) * kSecond;
        const std::string content(random() % 50, 'x');
        switch (random() % 10) {
            case 0:
                MakeFile(left, name, content, time + 30 * kSecond);
                MakeFile(right, name, content, time);
                break;
            case 1:
                MakeFile(left, name, content, time);
                MakeFile(right, name, content + "y", time + 30 * kSecond);
                break;
            case 2:
                MakeFile(left, name, content, time);
                MakeFile(right, name, content + "y", time);
                break;
            case 3:
                MakeFile(left, name, content, time + 1 * kSecond);
                MakeFile(right, name, content, time);
                break;
            case 4:
                MakeFile(random() % 2 ? left : right, name, content, time);
                break;
            default:
                MakeFile(left, name, content, time);
                MakeFile(right, name, content, time);
        }
    }
    // "été" composed on the left, decomposed on the right; both forms on the left.
    MakeFile(left, "été.txt", "x");
    MakeFile(right, "e\xCC\x81te\xCC\x81.txt", "x");
    MakeFile(left, "noe\xCC\x88l.txt", "x");
    MakeFile(left, "noël.txt", "x");
    MakeFile(right, "noël.txt", "x");
    // A folder paired by its form, whose content pairs as usual.
    MakeFile(left, "été/dedans.txt", "x");
    MakeFile(right, "e\xCC\x81té/dedans.txt", "x", kBaseTime + 60 * kSecond);
    // Not UTF-8 (Latin-1), on both sides.
    MakeFile(left, "caf\xE9.txt", "x");
    MakeFile(right, "caf\xE9.txt", "x");
    // A folder against a file, folders on one side, an empty one.
    MakeFile(left, "mixte/dedans.txt", "x");
    MakeFile(right, "mixte", "x");
    MakeFile(left, "nouveau/a/b/c.txt", "x");
    right.CreateDir("vide");
    symlink("docs", left.Path("lien").c_str());
    symlink("docs", right.Path("lien").c_str());
}

TEST(Compare, AgreesWithAnIndependentWalkOfBothTrees) {
    if (!HaveCommand("python3")) {
        GTEST_SKIP() << "python3 is needed for the independent walk";
    }
    TempTree left;
    TempTree right;
    MakeMixedPair(left, right);
    const std::optional<backup::Comparison> comparison = Compare(left.Root(), right.Root());
    ASSERT_TRUE(comparison);
    const std::set<std::string> ours = backup_test::WalkLinesOf(*comparison);
    const std::set<std::string> walked =
        backup_test::IndependentWalkLines(left.Root(), right.Root());
    ASSERT_GT(walked.size(), 1500u);
    std::vector<std::string> onlyOurs;
    std::vector<std::string> onlyWalked;
    std::set_difference(ours.begin(), ours.end(), walked.begin(), walked.end(),
                        std::back_inserter(onlyOurs));
    std::set_difference(walked.begin(), walked.end(), ours.begin(), ours.end(),
                        std::back_inserter(onlyWalked));
    EXPECT_EQ(onlyOurs, std::vector<std::string>());
    EXPECT_EQ(onlyWalked, std::vector<std::string>());
    EXPECT_EQ(comparison->Counts().otherForms, 2u);
    EXPECT_EQ(NodeAt(*comparison, Side::Right, "e\xCC\x81té/dedans.txt")->rightState,
              CompareState::NewerHere);
}

}  // namespace
