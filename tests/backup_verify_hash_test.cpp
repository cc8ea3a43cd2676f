// The content hash of a file: XXH3-128 of exactly its bytes, read in pieces or whole alike, and
// a refusal with the system's reason for what holds no bytes to hash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/content_hash.h"
#include "platform/files/content_hasher.h"

namespace {

namespace fs = std::filesystem;

// Files of known bytes are hashed from disk and compared with HashBytes over the same bytes in
// memory. HashBytes is thus the reference, itself pinned to a published value for empty input, and
// ContentHasher must agree with it however the input is cut. Each test of the fixture works in its
// own temporary folder, removed afterwards.
class ContentHashTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device seed;
        // The random number keeps test processes running at the same time out of each other's
        // folder.
        root_ = fs::temp_directory_path() / ("kv-hash-" + std::to_string(seed()));
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    std::string Write(const std::string& name, const std::string& bytes) {
        const fs::path path = root_ / name;
        // The stream is a temporary, closed at the end of this statement, so the bytes are written
        // out before the caller hashes the file. Writing to the same name again replaces the
        // content.
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        return path.string();
    }

    fs::path root_;
};

std::string Bytes(std::size_t size, unsigned seed) {
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random());
    }
    return bytes;
}

TEST(ContentHasher, GivesXxh3Of128BitsForTheEmptyInput) {
    // The published XXH3-128 of no bytes, seed 0.
    const platform::ContentHash empty = platform::HashBytes("", 0);
    EXPECT_EQ(empty.high, 0x99aa06d3014798d8ULL);
    EXPECT_EQ(empty.low, 0x6001c324468d497fULL);
    EXPECT_EQ(platform::ContentHasher().Digest(), empty);
}

TEST_F(ContentHashTest, HashesEveryByteOfTheFileWhateverItsSize) {
    // Around the 256 KiB reads and XXH3's own stripes and blocks.
    for (const std::size_t size : {0u, 1u, 240u, 1024u, 262143u, 262144u, 262145u, 1048583u}) {
        // 1048583 is four reads of 262144 bytes plus 7, which leaves a short last read. Size 0
        // shows that an empty file has a hash and is not refused.
        const std::string bytes = Bytes(size, static_cast<unsigned>(size));
        const std::string path = Write("file", bytes);
        // Starts at -1 so that the check below proves success sets it to 0.
        int error = -1;
        const auto hash = platform::HashFileContent(path, &error);
        ASSERT_TRUE(hash.has_value()) << size;
        EXPECT_EQ(error, 0);
        EXPECT_EQ(*hash, platform::HashBytes(bytes.data(), bytes.size())) << size;
    }
}

TEST_F(ContentHashTest, OneFlippedBitChangesTheHash) {
    std::string bytes = Bytes(300000, 7);
    const auto before = platform::HashFileContent(Write("file", bytes));
    // Changes one bit and keeps the length, so the content alone must make the hashes differ.
    bytes[123456] ^= 0x10;
    const auto after = platform::HashFileContent(Write("file", bytes));
    ASSERT_TRUE(before && after);
    EXPECT_NE(*before, *after);
}

TEST_F(ContentHashTest, RefusesWhatHoldsNoBytesToHash) {
    int error = 0;
    EXPECT_FALSE(platform::HashFileContent((root_ / "missing").string(), &error));
    EXPECT_NE(error, 0);
    // Cleared so that the error left by the missing file cannot satisfy the check for the folder.
    error = 0;
    EXPECT_FALSE(platform::HashFileContent(root_.string(), &error));
    EXPECT_NE(error, 0);
    EXPECT_FALSE(platform::HashFileContent(""));
}

TEST_F(ContentHashTest, StreamingGivesTheOneShotHash) {
    const std::string bytes = Bytes(100000, 3);
    platform::ContentHasher hasher;
    // Pieces of 1, 65535 and 34464 bytes add up to 100000; the single first byte shifts the later
    // pieces off any even boundary.
    hasher.Update(bytes.data(), 1);
    hasher.Update(bytes.data() + 1, 65535);
    hasher.Update(bytes.data() + 65536, bytes.size() - 65536);
    EXPECT_EQ(hasher.Digest(), platform::HashBytes(bytes.data(), bytes.size()));
    // After Reset nothing of the earlier input may remain, so the digest is that of no bytes.
    hasher.Reset();
    EXPECT_EQ(hasher.Digest(), platform::HashBytes("", 0));
}

}  // namespace
