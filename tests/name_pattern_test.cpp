// File-name wildcards, as the file list and the tree copy and delete apply them.
#include <gtest/gtest.h>

#include <string>

#include "platform/files/name_pattern.h"

namespace {

// Runs a table of pattern, name and expected answer through the wildcard matcher. Each suite
// instantiates the same parameterised test with cases for one rule: what counts as a wildcard,
// which patterns take every name, letter case, dots and question marks, and names that are not
// UTF-8. A separate test at the end checks that a pattern full of stars is still answered on a
// very long name.
struct MatchCase {
    const char* pattern;
    std::string name;
    bool matches;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print a failing parameter, so
// it has to stay in the namespace of MatchCase.
void PrintTo(const MatchCase& c, std::ostream* out) {
    *out << "pattern \"" << c.pattern << "\", name \"" << c.name << '"';
}

class NamePatternTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(NamePatternTest, MatchesAsTheSystemListsFolders) {
    const MatchCase& c = GetParam();
    // Both entry points must agree on every case. The free function takes the name first and the
    // pattern second, the reverse of the order in MatchCase.
    EXPECT_EQ(platform::NamePattern(c.pattern).Matches(c.name), c.matches);
    EXPECT_EQ(platform::MatchesPattern(c.name, c.pattern), c.matches);
}

// A '*' or '?' inside the name is an ordinary character: pattern "a" refuses the name "*", while
// "?" accepts it as one character like another.
INSTANTIATE_TEST_SUITE_P(
    WildcardsBelongToThePattern, NamePatternTest,
    ::testing::Values(
        MatchCase{"*.zip", "*ancien.zip", true}, MatchCase{"*.zip", "ancien.zip", true},
        MatchCase{"a*", "a*b", true}, MatchCase{"a*", "a?b", true}, MatchCase{"a?c", "a?c", true},
        MatchCase{"a?c", "abc", true}, MatchCase{"?", "*", true}, MatchCase{"a", "*", false},
        MatchCase{"*b", "a*", false}, MatchCase{"*.zip", "*", false}, MatchCase{"x*", "*x", false},
        // Brackets and backslashes are ordinary characters too.
        MatchCase{"[2024]*", "[2024] photos.zip", true}, MatchCase{"[ab].txt", "a.txt", false},
        MatchCase{"a\\*", "a\\b", true}, MatchCase{"a\\*", "a*", false}));

// "*.*" also takes names without a dot, such as README, and an empty pattern takes every name
// instead of none.
INSTANTIATE_TEST_SUITE_P(EveryName, NamePatternTest,
                         ::testing::Values(MatchCase{"*.*", "README", true},
                                           MatchCase{"*.*", "a.b.c", true},
                                           MatchCase{"*", ".cachée", true},
                                           MatchCase{"*", "*", true}, MatchCase{"", "nom", true},
                                           MatchCase{"*.*", "?", true}));

// Case is ignored for accented letters too, but the accent itself counts: "été*" takes "ÉTÉ
// 2024.txt", while "ecole.txt" refuses "école.txt".
INSTANTIATE_TEST_SUITE_P(
    CaseAsTheSystemComparesNames, NamePatternTest,
    ::testing::Values(MatchCase{"*.ZIP", "sauvegarde.zip", true},
                      MatchCase{"readme", "README", true}, MatchCase{"été*", "ÉTÉ 2024.txt", true},
                      MatchCase{"ÉCOLE.TXT", "école.txt", true},
                      MatchCase{"ecole.txt", "école.txt", false},
                      // Beyond the first plane Windows keeps the case as it is.
                      MatchCase{"\xF0\x90\x90\x80", "\xF0\x90\x90\xA8", false},
                      MatchCase{"\xF0\x90\x90\x80", "\xF0\x90\x90\x80", true}));

INSTANTIATE_TEST_SUITE_P(
    DotsAndQuestionMarks, NamePatternTest,
    ::testing::Values(MatchCase{"*.txt", "a.b.txt", true}, MatchCase{"*.txt", "a.txt.bak", false},
                      MatchCase{"*.", "README", true}, MatchCase{"*.", "a.txt", false},
                      MatchCase{"rapport.*", "rapport", true},
                      MatchCase{"rapport.*", "rapport.doc", true},
                      MatchCase{"rapport.*", "rapport2.doc", false},
                      MatchCase{"a.b.*", "a.b", true}, MatchCase{"a.b.*", "a.bc", false},
                      MatchCase{"???.txt", "a.txt", true}, MatchCase{"???.txt", "abc.txt", true},
                      MatchCase{"???.txt", "abcd.txt", false}, MatchCase{"a?", "a", true},
                      MatchCase{"a?b", "ab", false}, MatchCase{"?.md", "c.md", true},
                      MatchCase{"?.md", ".md", true}, MatchCase{"x.?", "x", true},
                      MatchCase{"x.?", "x.a", true}, MatchCase{"x.?", "x.ab", false}));

// Names on Linux are bytes: those that are not UTF-8 still match, byte for byte.
INSTANTIATE_TEST_SUITE_P(NamesThatAreNotUtf8, NamePatternTest,
                         ::testing::Values(MatchCase{"*.zip", "\xFF\xFE.zip", true},
                                           MatchCase{"??.zip", "\xFF\xFE.zip", true},
                                           MatchCase{"?.zip", "\xFF\xFE.zip", false},
                                           MatchCase{"\xE9t\xE9", "\xE9T\xE9", true},
                                           MatchCase{"\xE9", "\xC9", false},
                                           MatchCase{"\xE9*", "\xC3\xA9", false}));

// Each '*' could take any share of the name; matching keeps every choice at once instead of
// trying them one after the other.
TEST(NamePatternWork, ManyStarsOnALongName) {
    std::string pattern;
    for (int i = 0; i < 40; ++i) {
        pattern += "*a";
    }
    const std::string name(20000, 'a');
    // The name holds no 'b', so the match has to fail, and trying each split of 20000 letters
    // among 41 stars in turn would not end in useful time.
    const platform::NamePattern ending(pattern + "*b");
    EXPECT_FALSE(ending.Matches(name));
    EXPECT_TRUE(ending.Matches(name + "b"));
    // The forty letters 'a' of the pattern use forty of the name; the stars share the other 19960.
    EXPECT_TRUE(platform::NamePattern(pattern).Matches(name));
}

}  // namespace
