// Verified copies onto an ext4 image on a loop device: one byte of each copy is flipped in the
// image file, beneath the page cache, between the copy's flush and its read-back. A read-back
// served from the cache would pass (the test checks that the cache still shows the old byte);
// the verify must fail every such copy and leave the target's place as it was, and pass every
// clean one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "backup/restore_plan.h"
#include "backup/restore_run.h"
#include "backup/verify_copy.h"
#include "backup_restore_fixture.h"
#include "support/private_home.h"
#include "support/temp_tree.h"

namespace {

using restore_test::kBaseTime;
using restore_test::ReadFile;
using restore_test::WriteFile;
using testing_support::TempTree;

const testing_support::PrivateHome kHome("verify");

constexpr int kRounds = 100;
constexpr long long kBlock = 4096;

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

std::string RandomBytes(std::mt19937& random, std::size_t size) {
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random());
    }
    return bytes;
}

// An ext4 volume in an image file, mounted through a loop device for the test's length.
class LoopVolume {
public:
    explicit LoopVolume(TempTree& tree) : image_(tree.Path("volume.img")) {
        const std::string top = tree.CreateDir("volume");
        if (Execute({"mkfs.ext4", "-q", "-F", image_, "64M"}) == 0 &&
            Execute({"mount", "-o", "loop", image_, top}) == 0) {
            top_ = top;
        }
    }
    ~LoopVolume() {
        if (!top_.empty()) {
            Execute({"umount", top_});
        }
    }
    bool Mounted() const { return !top_.empty(); }
    const std::string& Top() const { return top_; }

    // Flips the byte at `offset` of the file `path` reaches, in the image, through O_DIRECT so
    // that neither the volume's nor the image's cached pages hold the change. True when done.
    bool FlipBeneathTheCache(const std::string& path, long long offset) {
        const int file = open(path.c_str(), O_RDONLY);
        if (file < 0) {
            return false;
        }
        const long long physical = PhysicalOffset(file, offset);
        close(file);
        if (physical < 0) {
            return false;
        }
        const int image = open(image_.c_str(), O_RDWR | O_DIRECT);
        void* memory = nullptr;
        if (image < 0 || posix_memalign(&memory, kBlock, kBlock) != 0) {
            return false;
        }
        std::unique_ptr<char, decltype(&free)> block(static_cast<char*>(memory), &free);
        const long long start = physical / kBlock * kBlock;
        bool flipped = pread(image, block.get(), kBlock, start) == kBlock;
        block.get()[physical - start] ^= 0x5A;
        flipped = flipped && pwrite(image, block.get(), kBlock, start) == kBlock;
        close(image);
        return flipped;
    }

private:
    // Where the byte at `offset` of the open file lies on the volume's device.
    static long long PhysicalOffset(int file, long long offset) {
        constexpr unsigned kExtents = 64;
        std::vector<char> buffer(sizeof(fiemap) + kExtents * sizeof(fiemap_extent));
        auto* map = reinterpret_cast<fiemap*>(buffer.data());
        map->fm_start = 0;
        map->fm_length = ~0ULL;
        map->fm_flags = FIEMAP_FLAG_SYNC;
        map->fm_extent_count = kExtents;
        if (ioctl(file, FS_IOC_FIEMAP, map) != 0) {
            return -1;
        }
        for (unsigned i = 0; i < map->fm_mapped_extents; ++i) {
            const fiemap_extent& extent = map->fm_extents[i];
            if (static_cast<unsigned long long>(offset) >= extent.fe_logical &&
                static_cast<unsigned long long>(offset) < extent.fe_logical + extent.fe_length) {
                return static_cast<long long>(extent.fe_physical + (offset - extent.fe_logical));
            }
        }
        return -1;
    }

    std::string image_;
    std::string top_;
};

// Reads one byte of the file through the page cache.
int CachedByte(const std::string& path, long long offset) {
    const int file = open(path.c_str(), O_RDONLY);
    unsigned char byte = 0;
    const bool read = file >= 0 && pread(file, &byte, 1, offset) == 1;
    if (file >= 0) {
        close(file);
    }
    return read ? byte : -1;
}

// Flips the byte at `offset` of a copy in the image once the range that holds it is flushed,
// and counts the flips and the times the cache still showed the old byte afterwards.
struct Flipper {
    LoopVolume& volume;
    long long offset;
    int flips = 0;
    int cacheKeptTheOldByte = 0;

    platform::BeforeReadBack Hook() {
        return [this](const std::string& copy, std::int64_t from, std::int64_t to) {
            if (offset < from || offset >= to) {
                return;
            }
            const int before = CachedByte(copy, offset);
            ASSERT_TRUE(volume.FlipBeneathTheCache(copy, offset));
            ++flips;
            cacheKeptTheOldByte += CachedByte(copy, offset) == before;
        };
    }
};

TEST(VerifiedCopy, PassesEveryCleanCopyAndFailsEveryCopyFlippedOnTheDevice) {
    TempTree tree;
    LoopVolume volume(tree);
    if (!volume.Mounted()) {
        GTEST_SKIP() << "no loop mount here";
    }
    std::mt19937 random(20240503);
    int clean = 0;
    int caught = 0;
    int cacheKeptTheOldByte = 0;
    for (int round = 0; round < 2 * kRounds; ++round) {
        const bool corrupt = round % 2 == 1;
        const std::string bytes = RandomBytes(random, 1 + random() % 400'000);
        const std::string source = tree.Path("source" + std::to_string(round) + ".bin");
        WriteFile(source, bytes, kBaseTime);
        const std::string target = volume.Top() + "copie" + std::to_string(round) + ".bin";
        // Every other corrupted copy has an older file of its name to replace.
        const bool replacing = corrupt && round % 4 == 1;
        if (replacing) {
            WriteFile(target, "ancien", kBaseTime - 60);
        }
        backup::VerifyOptions options;
        Flipper flipper{volume, static_cast<long long>(random() % bytes.size())};
        if (corrupt) {
            options.beforeReadBack = flipper.Hook();
        }
        const backup::VerifySummary summary =
            backup::RunVerifiedCopy({{source, target}}, options, nullptr);
        if (!corrupt) {
            clean += summary.verified == 1 && summary.failures.empty() && ReadFile(target) == bytes;
            continue;
        }
        ASSERT_EQ(flipper.flips, 1) << "round " << round;
        cacheKeptTheOldByte += flipper.cacheKeptTheOldByte;
        ASSERT_EQ(summary.failures.size(), 1u) << "round " << round;
        caught += summary.failures[0].differs && summary.verified == 0;
        EXPECT_EQ(ReadFile(target), replacing ? "ancien" : "") << "round " << round;
        EXPECT_EQ(replacing, std::filesystem::exists(target));
    }
    EXPECT_EQ(clean, kRounds);
    EXPECT_EQ(caught, kRounds);
    EXPECT_EQ(cacheKeptTheOldByte, kRounds);
}

// A large copy is read back in parts while it is written: every part comes from the device,
// the first, one in the middle and the last alike.
TEST(VerifiedCopy, FailsALargeCopyFlippedOnTheDeviceInAnyOfItsParts) {
    TempTree tree;
    LoopVolume volume(tree);
    if (!volume.Mounted()) {
        GTEST_SKIP() << "no loop mount here";
    }
    std::mt19937 random(11);
    const std::string bytes = RandomBytes(random, (28 << 20) + 123);
    const std::string source = tree.Path("grand.bin");
    WriteFile(source, bytes, kBaseTime);
    const std::string target = volume.Top() + "grand.bin";

    std::vector<std::pair<std::int64_t, std::int64_t>> parts;
    backup::VerifyOptions clean;
    clean.beforeReadBack = [&](const std::string&, std::int64_t from, std::int64_t to) {
        parts.emplace_back(from, to);
    };
    const backup::VerifySummary cleanCopy =
        backup::RunVerifiedCopy({{source, target}}, clean, nullptr);
    EXPECT_EQ(cleanCopy.verified, 1);
    EXPECT_TRUE(cleanCopy.failures.empty());
    EXPECT_EQ(ReadFile(target), bytes);
    ASSERT_GE(parts.size(), 3u);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        EXPECT_EQ(parts[i].first, i == 0 ? 0 : parts[i - 1].second);
    }
    EXPECT_EQ(parts.back().second, static_cast<std::int64_t>(bytes.size()));
    std::filesystem::remove(target);

    // The first, a middle and the last part, then parts and places drawn at random.
    std::vector<std::size_t> flipped{0, parts.size() / 2, parts.size() - 1};
    for (int round = 0; round < 10; ++round) {
        flipped.push_back(random() % parts.size());
    }
    int cacheKeptTheOldByte = 0;
    for (const std::size_t part : flipped) {
        const auto [first, end] = parts[part];
        Flipper flipper{volume, first + static_cast<long long>(random() % (end - first))};
        backup::VerifyOptions options;
        options.beforeReadBack = flipper.Hook();
        const backup::VerifySummary summary =
            backup::RunVerifiedCopy({{source, target}}, options, nullptr);
        EXPECT_EQ(flipper.flips, 1) << "part " << part;
        cacheKeptTheOldByte += flipper.cacheKeptTheOldByte;
        ASSERT_EQ(summary.failures.size(), 1u) << "part " << part;
        EXPECT_TRUE(summary.failures[0].differs) << "part " << part;
        EXPECT_FALSE(std::filesystem::exists(target)) << "part " << part;
    }
    EXPECT_EQ(cacheKeptTheOldByte, static_cast<int>(flipped.size()));
}

TEST(VerifiedCopy, RetriesOnlyTheFailedItemsAndNamesThem) {
    TempTree tree;
    LoopVolume volume(tree);
    if (!volume.Mounted()) {
        GTEST_SKIP() << "no loop mount here";
    }
    std::mt19937 random(7);
    const std::string folder = tree.CreateDir("dossier");
    for (int i = 0; i < 4; ++i) {
        WriteFile(folder + "f" + std::to_string(i) + ".bin", RandomBytes(random, 50'000),
                  kBaseTime);
    }
    const std::string target = volume.Top() + "dossier";
    backup::VerifyOptions options;
    std::atomic<int> reads = 0;
    options.beforeReadBack = [&](const std::string& copy, std::int64_t, std::int64_t) {
        if (reads++ == 2) {
            ASSERT_TRUE(volume.FlipBeneathTheCache(copy, 1234));
        }
    };
    std::vector<std::string> reported;
    const backup::VerifySummary first = backup::RunVerifiedCopy(
        {{tree.Path("dossier"), target}}, options,
        [&](const backup::VerifyItemReport& item) { reported.push_back(item.item.target); });
    EXPECT_EQ(first.verified, 3);
    ASSERT_EQ(first.failures.size(), 1u);
    EXPECT_TRUE(first.failures[0].differs);
    EXPECT_EQ(reported.size(), 4u);
    const std::string text = backup::VerifySummaryText(first);
    EXPECT_EQ(text.rfind("Copie vérifiée terminée : 3 fichiers copiés et vérifiés\r"
                         "1 copie diffère de l'original sur le disque\r1 échec :\r",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find(first.failures[0].item.source +
                        " : la copie relue sur le disque diffère de l'original"),
              std::string::npos);

    const std::vector<backup::CopyItem> retry = first.Retry();
    ASSERT_EQ(retry.size(), 1u);
    const backup::VerifySummary second = backup::RunVerifiedCopy(retry, {}, nullptr);
    EXPECT_EQ(second.verified, 1);
    EXPECT_TRUE(second.failures.empty());
    EXPECT_EQ(ReadFile(retry[0].target), ReadFile(retry[0].source));
}

// The restore's own check: a restored copy that differs on the device never takes the place
// of the live file, which stays where it is.
TEST(VerifiedRestore, KeepsTheLiveFileWhenTheRestoredCopyDiffersOnTheDevice) {
    TempTree tree;
    LoopVolume volume(tree);
    if (!volume.Mounted()) {
        GTEST_SKIP() << "no loop mount here";
    }
    const std::string backupFolder = tree.CreateDir("sauvegarde");
    WriteFile(backupFolder + "rapport.odt", std::string(20'000, 'b'), kBaseTime);
    WriteFile(backupFolder + "photo.jpg", std::string(30'000, 'p'), kBaseTime);
    const std::string live = volume.Top();
    WriteFile(live + "rapport.odt", "ici, plus ancien", kBaseTime - 3600);
    WriteFile(live + "photo.jpg", "ici, plus ancien aussi", kBaseTime - 3600);

    backup::RestoreOptions options;
    options.rule = backup::RestoreRule::ReplaceOlder;
    options.verify = true;
    // Copies run on several threads at once: the report's copy is told by its size.
    options.beforeReadBack = [&](const std::string& copy, std::int64_t, std::int64_t) {
        if (std::filesystem::file_size(copy) == 20'000) {
            ASSERT_TRUE(volume.FlipBeneathTheCache(copy, 100));
        }
    };
    const backup::RestoreSummary summary = backup::RunRestore(
        backup::PlanRestore(backupFolder, {"rapport.odt", "photo.jpg"}, live), options, nullptr);

    EXPECT_EQ(ReadFile(live + "rapport.odt"), "ici, plus ancien");
    EXPECT_EQ(ReadFile(live + "photo.jpg"), std::string(30'000, 'p'));
    EXPECT_EQ(summary.verified, 1);
    EXPECT_EQ(summary.restored, 1);
    ASSERT_EQ(summary.failures.size(), 1u);
    EXPECT_TRUE(summary.failures[0].differs);
    EXPECT_EQ(summary.failures[0].relative, "rapport.odt");
}

// Where O_DIRECT is refused (a memory file system), the read-back drops the cached pages
// first; a clean copy passes there too.
TEST(VerifiedCopy, PassesACleanCopyWhereDirectReadsAreRefused) {
    TempTree memory("/dev/shm");
    if (!memory.Valid()) {
        GTEST_SKIP() << "no /dev/shm here";
    }
    std::mt19937 random(3);
    const std::string bytes = RandomBytes(random, 123'457);
    WriteFile(memory.Path("source.bin"), bytes, kBaseTime);
    const backup::VerifySummary summary = backup::RunVerifiedCopy(
        {{memory.Path("source.bin"), memory.Path("copie.bin")}}, {}, nullptr);
    EXPECT_EQ(summary.verified, 1);
    EXPECT_TRUE(summary.failures.empty());
    EXPECT_EQ(ReadFile(memory.Path("copie.bin")), bytes);
}

}  // namespace
