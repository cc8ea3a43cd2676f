// Text lines read piece by piece: the line ends and the UTF-8 rules hold wherever a read ends,
// and a long line is looked at once, not again after every read; and the profile files read
// through them, on both systems, opened only when nobody else has them open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files_fault_cases.h"
#include "platform/files.h"
#include "platform/files/utf8_lines.h"
#include "support/temp_tree.h"

namespace {

const std::string kReplacement = "\xEF\xBF\xBD";
const std::string kEAcute = "\xC3\xA9";

// Hands `content` to TakeLine in pieces: the first read ends at `seam`, the later ones take
// `size` bytes each.
class PieceReader {
public:
    PieceReader(std::string content, std::size_t seam, std::size_t size)
        : content_(std::move(content)), seam_(seam), size_(size) {}

    std::string Next(platform::LineReadWork* work = nullptr) {
        return platform::TakeLine(
            pending_, [this](std::string& pending) { return Fill(pending); }, work);
    }

private:
    bool Fill(std::string& pending) {
        if (given_ >= content_.size()) {
            return false;
        }
        const std::size_t piece = given_ == 0 && seam_ > 0 ? seam_ : size_;
        pending += content_.substr(given_, piece);
        given_ += piece;
        return true;
    }

    std::string content_;
    std::size_t seam_;
    std::size_t size_;
    std::size_t given_ = 0;
    std::string pending_;
};

struct LinesCase {
    const char* label;
    std::string content;
    std::vector<std::string> lines;  // then "" for ever
};

class LinesAcrossReads : public ::testing::TestWithParam<LinesCase> {};

// Every place a first read can end, then reads of one byte, three bytes and many.
TEST_P(LinesAcrossReads, GiveTheSameLinesWhereverAReadEnds) {
    const LinesCase& c = GetParam();
    for (std::size_t seam = 1; seam <= c.content.size(); ++seam) {
        for (std::size_t size : {1, 3, 4096}) {
            PieceReader reader(c.content, seam, size);
            for (const std::string& expected : c.lines) {
                EXPECT_EQ(reader.Next(), expected) << "first read " << seam << ", then " << size;
            }
            EXPECT_EQ(reader.Next(), "") << "first read " << seam << ", then " << size;
            EXPECT_EQ(reader.Next(), "");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, LinesAcrossReads,
    ::testing::Values(LinesCase{"cr_lf_is_one_end", "ab\r\ncd\r\n", {"ab", "cd"}},
                      LinesCase{"lone_cr_then_lf", "ab\r\r\ncd", {"ab", "", "cd"}},
                      LinesCase{"lf_cr_are_two_ends", "ab\n\rcd", {"ab", "", "cd"}},
                      LinesCase{"cr_at_the_very_end", "ab\r", {"ab"}},
                      LinesCase{
                          "two_bytes", "\xC3\xA9t\xC3\xA9\nF", {kEAcute + "t" + kEAcute, "F"}},
                      LinesCase{"four_bytes", "\xF0\x9F\x93\x81\r\n", {"\xF0\x9F\x93\x81"}},
                      LinesCase{"bom_kept", "\xEF\xBB\xBFN\r\nF", {"\xEF\xBB\xBFN", "F"}},
                      LinesCase{"cannot_begin", "a\x80z\xF8\n", {"a?z?"}},
                      LinesCase{"bad_continuation",
                                "\xE2\x82z\xC3\r\n\xC3",
                                {kReplacement + "z" + kReplacement, kReplacement}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(LineWork, ALongLineIsScannedOnce) {
    constexpr std::size_t kLength = 8 << 20;
    constexpr std::size_t kRead = 4096;
    std::string content(kLength, 'n');
    content += "\r\nF\r\n";
    PieceReader reader(content, 0, kRead);
    platform::LineReadWork work;
    EXPECT_EQ(reader.Next(&work).size(), kLength);
    // Every byte of the line and its CR once; the LF after the CR is looked at on its own.
    EXPECT_LE(work.bytesScanned, static_cast<std::int64_t>(kLength + 2));
    EXPECT_EQ(work.fills, static_cast<int>((kLength + 2 + kRead - 1) / kRead));
    EXPECT_EQ(reader.Next(), "F");
}

// The same rules through the file reader, with the seam at the usual read sizes.
TEST(TextFile, LineEndsAndSequencesSplitByReadsOfTheFile) {
    testing_support::TempTree tree;
    for (std::size_t boundary : {4096, 65536}) {
        const std::string before(boundary - 1, 'n');
        struct Case {
            std::string content;
            std::string first;
        };
        const Case cases[] = {
            {before + "\r\nF\n", before},
            {before + "\xC3\xA9\nF\n", before + kEAcute},
        };
        for (const Case& c : cases) {
            const std::string path = tree.CreateFile("profil.ini", c.content);
            const int file = platform::OpenTextFileExclusive(path);
            ASSERT_NE(file, 0);
            EXPECT_EQ(platform::ReadTextLine(file), c.first) << boundary;
            EXPECT_EQ(platform::ReadTextLine(file), "F") << boundary;
            EXPECT_EQ(platform::ReadTextLine(file), "") << boundary;
            platform::CloseTextFile(file);
        }
    }
}

std::vector<std::string> ReadAllLines(const std::string& path, int count) {
    std::vector<std::string> lines;
    const int file = platform::OpenTextFileExclusive(path);
    EXPECT_NE(file, 0) << path;
    for (int i = 0; i < count; ++i) {
        lines.push_back(platform::ReadTextLine(file));
    }
    platform::CloseTextFile(file);
    return lines;
}

struct FileLinesCase {
    const char* what;
    std::string content;
    std::vector<std::string> lines;  // then "" for every further read
};

const FileLinesCase kFileLines[] = {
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
    testing_support::TempTree tree;
    for (const FileLinesCase& c : kFileLines) {
        const std::string path = tree.CreateFile("profil \xc3\xa9t\xc3\xa9.ini", c.content);
        std::vector<std::string> expected = c.lines;
        expected.push_back("");
        expected.push_back("");
        EXPECT_EQ(ReadAllLines(path, static_cast<int>(expected.size())), expected) << c.what;
    }
}

TEST(TextFile, OpenFailsWhileAnotherProgramHoldsTheFile) {
    using files_test::InUse;
    testing_support::TempTree tree;
    const std::string path = tree.CreateFile("profil.ini", "Nom\nDossier\n");
    {
        // Even a holder that lets everyone read, write and delete keeps the profile closed.
        const InUse other(path, InUse::OnlyOpen);
        EXPECT_EQ(platform::OpenTextFileExclusive(path), 0);
    }
    const int file = platform::OpenTextFileExclusive(path);
    ASSERT_NE(file, 0);
#ifdef _WIN32
    // ... and while the program reads it, nobody else opens it: only Windows keeps anyone out.
    const HANDLE intruder = CreateFileW(files_test::ToWide(path).c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(intruder, INVALID_HANDLE_VALUE);
    if (intruder != INVALID_HANDLE_VALUE) {
        CloseHandle(intruder);
    }
#endif
    EXPECT_EQ(platform::ReadTextLine(file), "Nom");
    platform::CloseTextFile(file);
}

TEST(TextFile, RefusesWhatIsNoFile) {
    testing_support::TempTree tree;
    EXPECT_EQ(platform::OpenTextFileExclusive(""), 0);
    EXPECT_EQ(platform::OpenTextFileExclusive(tree.Path("absent.ini")), 0);
    EXPECT_EQ(platform::OpenTextFileExclusive(tree.CreateDir("dossier.ini")), 0);
    EXPECT_EQ(platform::ReadTextLine(12345), "");
    platform::CloseTextFile(12345);
}

}  // namespace
