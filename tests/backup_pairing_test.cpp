// How the backup tools pair names and compare times: the rules the compare and the restore
// share, on both systems (a row says where a system answers otherwise).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backup/name_pairing.h"
#include "platform/name_forms.h"

namespace {

using backup::NameMatch;

// "été" composed (U+00E9) and decomposed (e + U+0301), and its upper-case forms.
const std::string kEteComposed = "\xC3\xA9t\xC3\xA9";
const std::string kEteDecomposed = "e\xCC\x81te\xCC\x81";
const std::string kEteUpperComposed = "\xC3\x89T\xC3\x89";
const std::string kEteUpperDecomposed = "E\xCC\x81TE\xCC\x81";
// The first "é" is decomposed and the second composed, so these bytes equal neither of the pure
// forms while meaning the same text.
const std::string kEteMixed = "e\xCC\x81t\xC3\xA9";

#ifdef _WIN32
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

// One pair of names with the answer expected on each system. The two differ where only Windows
// takes upper and lower case for the same name.
struct MatchCase {
    const char* what;
    std::string first;
    std::string second;
    NameMatch linux;
    NameMatch windows;
};

// GoogleTest finds this by the argument's namespace and prints the case's description in a failure
// instead of the struct's raw bytes.
void PrintTo(const MatchCase& c, std::ostream* out) {
    *out << c.what;
}

class NameMatchTest : public ::testing::TestWithParam<MatchCase> {};

// Checks three things for each pair: the expected match, the same match with the names swapped,
// and that the pairing keys agree with it.
TEST_P(NameMatchTest, PairsAsTheFileSystemNamesFiles) {
    const MatchCase& c = GetParam();
    const NameMatch expected = kWindows ? c.windows : c.linux;
    EXPECT_EQ(backup::MatchNames(c.first, c.second), expected);
    EXPECT_EQ(backup::MatchNames(c.second, c.first), expected);
    // Keys are equal exactly when the names match in some way. Composed "été" against decomposed
    // "ÉTÉ" needs different keys on Linux, where the answer is None, and equal keys on Windows,
    // where it is Form.
    EXPECT_EQ(backup::PairingKey(c.first) == backup::PairingKey(c.second),
              expected != NameMatch::None);
}

// Where both form and case differ, Windows answers Form, not Case. The tests are named by index
// because GoogleTest allows only letters, digits and underscores in a name, and the descriptions
// hold spaces.
INSTANTIATE_TEST_SUITE_P(
    Names, NameMatchTest,
    ::testing::Values(
        MatchCase{"same bytes", "Rapport.txt", "Rapport.txt", NameMatch::Exact, NameMatch::Exact},
        MatchCase{"other names", "a.txt", "b.txt", NameMatch::None, NameMatch::None},
        MatchCase{"case only", "Rapport.TXT", "rapport.txt", NameMatch::None, NameMatch::Case},
        MatchCase{"accented case only", kEteComposed, kEteUpperComposed, NameMatch::None,
                  NameMatch::Case},
        MatchCase{"composed and decomposed", kEteComposed, kEteDecomposed, NameMatch::Form,
                  NameMatch::Form},
        MatchCase{"other form and other case", kEteComposed, kEteUpperDecomposed, NameMatch::None,
                  NameMatch::Form},
        // U+212B ANGSTROM SIGN composes to U+00C5.
        MatchCase{"a singleton that composes to a letter", "\xE2\x84\xAB.txt", "\xC3\x85.txt",
                  NameMatch::Form, NameMatch::Form},
        // Hangul syllable U+D55C against its three jamo.
        MatchCase{"hangul", "\xED\x95\x9C", "\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB", NameMatch::Form,
                  NameMatch::Form},
        // A compatibility form is another name: U+FB01 is not "fi".
        MatchCase{"ligature",
                  "\xEF\xAC\x81"
                  "chier",
                  "fichier", NameMatch::None, NameMatch::None},
        MatchCase{"a space more", "a.txt", "a .txt", NameMatch::None, NameMatch::None}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

#ifndef _WIN32
// Names that are not UTF-8 exist only on Linux: each is its own key.
TEST(NameMatch, NamesThatAreNotUtf8PairOnlyWithTheirOwnBytes) {
    // In UTF-8 the byte E9 opens a three-byte sequence, but "t" cannot continue one, so the name
    // is invalid. Its key is then its bytes unchanged, which keeps it apart from the composed
    // UTF-8 "été".
    const std::string latin1 = "\xE9t\xE9";  // "été" written in Latin-1
    EXPECT_EQ(backup::MatchNames(latin1, latin1), NameMatch::Exact);
    EXPECT_EQ(backup::MatchNames(latin1, kEteComposed), NameMatch::None);
    EXPECT_EQ(backup::PairingKey(latin1), latin1);
}
#endif

// Two folders' names, in any order, and the pairs expected on each system. A name without a
// partner appears in no pair.
struct PairsCase {
    const char* what;
    std::vector<std::string> first;
    std::vector<std::string> second;
    // Pairs as "first=second", in the byte order of the first folder's names.
    std::vector<std::string> linux;
    std::vector<std::string> windows;
};

void PrintTo(const PairsCase& c, std::ostream* out) {
    *out << c.what;
}

class PairNamesTest : public ::testing::TestWithParam<PairsCase> {};

// PairNames answers with indices into the two lists it was given, so they also index the strings
// of the case.
TEST_P(PairNamesTest, PairsEachNameAtMostOnce) {
    const PairsCase& c = GetParam();
    // The views borrow the strings of the test parameter, which outlives the test body.
    const std::vector<std::string_view> first(c.first.begin(), c.first.end());
    const std::vector<std::string_view> second(c.second.begin(), c.second.end());
    std::vector<std::string> pairs;
    for (const backup::NamePair& pair : backup::PairNames(first, second)) {
        // The match stored in a pair must be the one MatchNames gives for the two names alone,
        // whatever other names the folders hold.
        EXPECT_EQ(pair.match, backup::MatchNames(first[pair.first], second[pair.second]));
        pairs.push_back(c.first[pair.first] + "=" + c.second[pair.second]);
    }
    // Comparing whole vectors checks the order as well, and catches a pair that is missing, extra
    // or repeated.
    EXPECT_EQ(pairs, kWindows ? c.windows : c.linux);
}

// These copies must stay below the strings they copy: within one source file, such globals are
// initialized in the order of their definitions.
const std::string kNfc = kEteComposed;
const std::string kNfd = kEteDecomposed;

// Decomposed "été" begins with "e" (65) and composed with C3, so the decomposed name comes first
// in byte order, also ahead of "x". In "both forms against one", the composed name is listed
// first, yet the decomposed one takes the partner because its bytes are equal, and the composed
// one stays alone. Against composed capitals on Windows, the composed name differs by case only
// and wins over the decomposed one; on Linux neither pairs.
INSTANTIATE_TEST_SUITE_P(
    Folders, PairNamesTest,
    ::testing::Values(
        PairsCase{"in any order", {"c", "a", "b"}, {"b", "d", "a"}, {"a=a", "b=b"}, {"a=a", "b=b"}},
        PairsCase{"empty folders", {}, {"a"}, {}, {}},
        PairsCase{"one form against the other",
                  {"x", kNfd},
                  {kNfc, "x"},
                  {kNfd + "=" + kNfc, "x=x"},
                  {kNfd + "=" + kNfc, "x=x"}},
        // Linux lets a folder hold both forms: each pairs with its own bytes first.
        PairsCase{"both forms against one",
                  {kNfc, kNfd},
                  {kNfd},
                  {kNfd + "=" + kNfd},
                  {kNfd + "=" + kNfd}},
        PairsCase{"both forms against both",
                  {kNfd, kNfc},
                  {kNfc, kNfd},
                  {kNfd + "=" + kNfd, kNfc + "=" + kNfc},
                  {kNfd + "=" + kNfd, kNfc + "=" + kNfc}},
        // Where case does not count, the name the system takes for the same goes first.
        PairsCase{"both forms against the composed form in capitals",
                  {kNfd, kNfc},
                  {kEteUpperComposed},
                  {},
                  {kNfc + "=" + kEteUpperComposed}},
        PairsCase{"both forms against the decomposed form in capitals",
                  {kNfc, kNfd},
                  {kEteUpperDecomposed},
                  {},
                  {kNfd + "=" + kEteUpperDecomposed}},
        // A third form, half composed: the first name in byte order of that key pairs.
        PairsCase{"both forms against a third",
                  {kNfc, kNfd},
                  {kEteMixed},
                  {kNfd + "=" + kEteMixed},
                  {kNfd + "=" + kEteMixed}},
        PairsCase{"case where names ignore it",
                  {"B.txt", "a.TXT"},
                  {"A.txt", "b.txt"},
                  {},
                  {"B.txt=b.txt", "a.TXT=A.txt"}},
        PairsCase{"exact bytes before case", {"a", "A"}, {"a"}, {"a=a"}, {"a=a"}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

using backup::TimeOrder;
constexpr std::int64_t kSecond = backup::kNanosecondsPerSecond;
constexpr std::int64_t kHour = 3600 * kSecond;

// A distance between two times in nanoseconds, whether the hour's tolerance is on, and how the
// first time then stands to the second.
struct TimeCase {
    const char* what;
    std::int64_t difference;  // first minus second
    bool daylight;
    TimeOrder expected;
};

void PrintTo(const TimeCase& c, std::ostream* out) {
    *out << c.what;
}

class CompareTimesTest : public ::testing::TestWithParam<TimeCase> {};

// Each case runs both ways round, so the tolerance has to be symmetric.
TEST_P(CompareTimesTest, KeepsFatsTwoSecondsAndTheOptionalHour) {
    const TimeCase& c = GetParam();
    // Around a time FAT can hold (2024-03-31 01:00:00 UTC, the night of a change in Europe).
    const std::int64_t base = 1711846800LL * kSecond;
    const backup::TimeRule rule{c.daylight};
    EXPECT_EQ(backup::CompareTimes(base + c.difference, base, rule), c.expected);
    // Swapping the two times turns Newer into Older and back; Same stays.
    const TimeOrder mirrored = c.expected == TimeOrder::Newer   ? TimeOrder::Older
                               : c.expected == TimeOrder::Older ? TimeOrder::Newer
                                                                : TimeOrder::Same;
    EXPECT_EQ(backup::CompareTimes(base, base + c.difference, rule), mirrored);
}

// The two-second limit is inclusive: 2000000000 ns is Same and one nanosecond more is Newer. With
// the option on, the same tolerance applies around one hour in either direction: 3601 seconds is
// Same, 3603 is Newer. It opens no wider range, so half an hour and two hours still count as
// different.
INSTANTIATE_TEST_SUITE_P(
    Times, CompareTimesTest,
    ::testing::Values(
        TimeCase{"equal", 0, false, TimeOrder::Same},
        TimeCase{"FAT rounded down", 1999 * kSecond / 1000, false, TimeOrder::Same},
        TimeCase{"two seconds", 2 * kSecond, false, TimeOrder::Same},
        TimeCase{"just over two seconds", 2 * kSecond + 1, false, TimeOrder::Newer},
        TimeCase{"three seconds older", -3 * kSecond, false, TimeOrder::Older},
        TimeCase{"an hour without the option", kHour, false, TimeOrder::Newer},
        TimeCase{"an hour with it", kHour, true, TimeOrder::Same},
        TimeCase{"an hour back with it", -kHour, true, TimeOrder::Same},
        TimeCase{"an hour and FAT's rounding", kHour + kSecond, true, TimeOrder::Same},
        TimeCase{"an hour and three seconds", kHour + 3 * kSecond, true, TimeOrder::Newer},
        TimeCase{"half an hour with it", kHour / 2, true, TimeOrder::Newer},
        TimeCase{"two hours with it", 2 * kHour, true, TimeOrder::Newer}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// The file has 100 bytes and a time of 1000 seconds. One second more is within the tolerance, one
// byte more is not the same file.
TEST(SameBySizeAndTime, NeedsBothTheSizeAndTheTime) {
    const backup::FileFacts file{100, 1000 * kSecond};
    EXPECT_TRUE(backup::SameBySizeAndTime(file, {100, 1001 * kSecond}));
    EXPECT_FALSE(backup::SameBySizeAndTime(file, {101, 1000 * kSecond}));
    // The hour's tolerance is off unless asked for: the same two facts differ here and agree
    // below, where the rule turns it on.
    EXPECT_FALSE(backup::SameBySizeAndTime(file, {100, 1000 * kSecond + kHour}));
    EXPECT_TRUE(backup::SameBySizeAndTime(file, {100, 1000 * kSecond + kHour}, {true}));
}

}  // namespace
