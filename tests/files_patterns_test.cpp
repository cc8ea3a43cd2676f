// The tree walks of both systems take the files of a pattern by the one matcher the file list
// uses (platform::NamePattern, with its case table): the copy and the delete of a tree take
// exactly the names the list would show for that pattern.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/files/name_pattern.h"
#include "support/temp_tree.h"

namespace {

using testing_support::TempTree;

// A folder's files, with the names where the system's old 8.3 habits and its case table show.
const std::vector<std::string> kNames = {
    "a.txt",       "abc.txt",       "abcd.txt", "LISEZMOI", "\xc3\xa9t\xc3\xa9.TXT",
    "rapport.doc", "archive.tar.gz"};

struct PatternCase {
    const char* pattern;
    std::set<std::string> taken;
};

void PrintTo(const PatternCase& c, std::ostream* out) {
    *out << "pattern \"" << c.pattern << '"';
}

// What is left of kNames in `folder`, made under `tree`.
std::set<std::string> NamesIn(const TempTree& tree, const std::string& folder) {
    std::set<std::string> names;
    for (const std::string& name : kNames) {
        if (tree.Exists(folder + "/" + name)) {
            names.insert(name);
        }
    }
    return names;
}

class TreeWalkPattern : public ::testing::TestWithParam<PatternCase> {};

TEST_P(TreeWalkPattern, TakesWhatTheListsMatcherTakes) {
    const PatternCase& c = GetParam();
    std::set<std::string> listed;
    const platform::NamePattern pattern(c.pattern);
    for (const std::string& name : kNames) {
        if (pattern.Matches(name)) {
            listed.insert(name);
        }
    }
    ASSERT_EQ(listed, c.taken) << "the list's matcher";

    TempTree tree;
    for (const std::string& name : kNames) {
        tree.CreateFile("source/" + name, name);
    }
    EXPECT_TRUE(platform::CopyTree(tree.Path("source/"), tree.Path("copy/"), c.pattern, 0));
    EXPECT_EQ(NamesIn(tree, "copy"), c.taken) << "the tree copy";

    platform::DeleteTree(tree.Path("source/"), c.pattern, 0);
    std::set<std::string> left;
    for (const std::string& name : kNames) {
        if (c.taken.count(name) == 0) {
            left.insert(name);
        }
    }
    EXPECT_EQ(NamesIn(tree, "source"), left) << "the tree delete";
}

const std::set<std::string> kEveryName(kNames.begin(), kNames.end());

INSTANTIATE_TEST_SUITE_P(
    OneMatcherForListsAndWalks, TreeWalkPattern,
    ::testing::Values(PatternCase{"*", kEveryName}, PatternCase{"*.*", kEveryName},
                      // '?' also matches nothing before a dot.
                      PatternCase{"???.txt", {"a.txt", "abc.txt", "\xc3\xa9t\xc3\xa9.TXT"}},
                      // Letters compare by the system's case table, accented ones too.
                      PatternCase{"\xc3\x89T\xc3\x89.txt", {"\xc3\xa9t\xc3\xa9.TXT"}},
                      PatternCase{"*.TXT",
                                  {"a.txt", "abc.txt", "abcd.txt", "\xc3\xa9t\xc3\xa9.TXT"}},
                      // A trailing "*." takes the names without a dot, "name.*" the name alone too.
                      PatternCase{"*.", {"LISEZMOI"}}, PatternCase{"lisezmoi.*", {"LISEZMOI"}},
                      PatternCase{"*.gz", {"archive.tar.gz"}}, PatternCase{"rapport.?", {}}));

}  // namespace
