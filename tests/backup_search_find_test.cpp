// The search of a backup against an independent one (GNU find listing the names, Python's
// Unicode tables folding them) on a generated tree of accented, decomposed and capitalised
// names: the same paths for every text, accents and case included.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "backup/search_index.h"
#include "backup_fixture.h"
#include "support/temp_tree.h"

namespace {

using testing_support::TempTree;

void MakeGeneratedTree(TempTree& tree) {
    const std::vector<std::string> words = {"été",    "Été",     "ÉTÉ",     "e\xCC\x81te\xCC\x81",
                                            "etat",   "Noël",    "noel",    "Œuvre",
                                            "oeuvre", "facture", "FACTURE", "rapport",
                                            "Ça",     "garçon",  "à faire", "naïve"};
    const std::vector<std::string> extensions = {".txt", ".PDF", ".pdf", ".jpg", ".odt", ""};
    std::mt19937 random(1789);
    for (int i = 0; i < 3000; ++i) {
        const std::string folder = words[random() % words.size()] + " " +
                                   std::to_string(random() % 7) + "/" +
                                   words[random() % words.size()] + "/";
        const std::string name = words[random() % words.size()] + " " + std::to_string(i) +
                                 extensions[random() % extensions.size()];
        tree.CreateFile(folder + name, "");
    }
}

TEST(SearchAgainstFind, FindsTheSamePathsAccentsAndCaseIncluded) {
    if (std::system("command -v python3 >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "python3 is needed for the independent search";
    }
    TempTree tree;
    MakeGeneratedTree(tree);
    backup::Progress progress;
    const std::optional<backup::SearchIndex> index =
        backup::SearchIndex::Build(tree.Root(), progress);
    ASSERT_TRUE(index);
    backup::Search search(*index);
    // No "?" before a dot or at the end: there the program's patterns also take no character,
    // as Windows' do, where Python's take exactly one.
    for (const char* typed : {"ete",    "ÉTÉ",      "été 3",     "e\xCC\x81te\xCC\x81",
                              "noel",   "oeuvre",   "Œu",        "ca",
                              "garcon", "A FAIRE",  "facture 1", "*.pdf",
                              "*.PDF",  "rap*2?7*", "etat*",     "*aive*",
                              "12",     "123",      "1234",      "introuvable"}) {
        std::vector<std::string> ours;
        for (const std::uint32_t entry : search.Find(typed)) {
            ours.push_back(index->Tree().RelativePath(entry));
        }
        std::sort(ours.begin(), ours.end());
        const std::vector<std::string> found = backup_test::OutputLines(
            backup_test::ScriptCommand("backup_find.py", {tree.Root(), typed}));
        EXPECT_EQ(ours, found) << typed;
        if (std::string(typed) == "ete") {
            EXPECT_GT(found.size(), 500u);
        }
    }
}

}  // namespace
