// The search of a backup folder: how typed texts and names compare (case, accents, ligatures,
// patterns), the index over a real tree with its narrowing as the user types, and the files
// deleted since a backup.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "backup/deleted_since.h"
#include "backup/search_index.h"
#include "backup_fixture.h"
#include "support/temp_tree.h"

namespace {

using backup::SearchText;
using backup_test::kBaseTime;
using backup_test::kSecond;
using backup_test::MakeFile;
using backup_test::Native;
using testing_support::TempTree;

// Small value tables check folding and matching on plain strings, then the later tests write real
// folders and compare sorted relative paths with the expected ones. SearchText takes the typed
// text raw, while the match cases fold the name with SearchFolded before handing it to Matches.
// The index tests use FindAll as the reference for Search, which is kept alive between typed
// texts. The last test gives the same SearchText to DeletedSince as a filter over a comparison of
// two folders.
struct FoldCase {
    std::string text;
    std::string folded;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FoldCase; without it a failing case would be shown as raw bytes.
void PrintTo(const FoldCase& c, std::ostream* out) {
    *out << c.text;
}

class SearchFolded : public ::testing::TestWithParam<FoldCase> {};

TEST_P(SearchFolded, LeavesCaseAndAccentsOut) {
    EXPECT_EQ(backup::SearchFolded(GetParam().text), GetParam().folded);
}

// An accent may come as one character or as a letter followed by a combining mark ("E\xCC\x81");
// both must fold to the same text. A ligature becomes two letters, and spaces, digits, "-", "*"
// and "." stay, so a folded pattern is still a pattern.
INSTANTIATE_TEST_SUITE_P(
    Texts, SearchFolded,
    ::testing::Values(FoldCase{"Rapport", "rapport"}, FoldCase{"Été", "ete"},
                      FoldCase{"ÉTÉ", "ete"}, FoldCase{"E\xCC\x81te\xCC\x81", "ete"},
                      FoldCase{"Ç"
                               "a coûte",
                               "ca coute"},
                      FoldCase{"naïve Noël", "naive noel"}, FoldCase{"Œuvre œufs", "oeuvre oeufs"},
                      FoldCase{"Cæsar", "caesar"}, FoldCase{"à l'hôtel", "a l'hotel"},
                      FoldCase{"ñ", "n"}, FoldCase{"2023-06 *.PDF", "2023-06 *.pdf"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

struct MatchCase {
    const char* typed;
    std::string name;
    bool matches;
};

void PrintTo(const MatchCase& c, std::ostream* out) {
    *out << c.typed << " / " << c.name;
}

class SearchMatches : public ::testing::TestWithParam<MatchCase> {};

// The name is folded here but the typed text is not: "ÉTÉ" finds "photos-ete" because SearchText
// folds what it is given.
TEST_P(SearchMatches, AsAPartOfTheNameOrAsAPattern) {
    const MatchCase& c = GetParam();
    EXPECT_EQ(SearchText(c.typed).Matches(backup::SearchFolded(c.name)), c.matches);
}

// Plain text may match anywhere in the name, but a pattern must account for the whole of it:
// "*.pdf" refuses "facture.pdf.bak", and "fact*2023*" refuses a name that starts with "ma ". "?"
// stands for one character, so "ph?to*" fails on "Phooto", where an "o" comes in the place of the
// "t". Empty text matches nothing, rather than everything.
INSTANTIATE_TEST_SUITE_P(Names, SearchMatches,
                         ::testing::Values(MatchCase{"ete", "Photos d'été.jpg", true},
                                           MatchCase{"ÉTÉ", "photos-ete", true},
                                           MatchCase{"ete", "etat.txt", false},
                                           MatchCase{"rapport 2023", "Rapport 2023.odt", true},
                                           MatchCase{"rapport 2023", "rapport_2023.odt", false},
                                           MatchCase{"*.pdf", "Facture.PDF", true},
                                           MatchCase{"*.pdf", "facture.pdf.bak", false},
                                           MatchCase{"fact*2023*", "Facture été 2023.pdf", true},
                                           MatchCase{"fact*2023*", "ma facture 2023.pdf", false},
                                           MatchCase{"ph?to*", "Photo.jpg", true},
                                           MatchCase{"ph?to*", "Phooto.jpg", false},
                                           MatchCase{"oeuvre", "Œuvres complètes", true},
                                           MatchCase{"", "anything", false}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// Where a.Covers(b) holds, the matches of b can be looked for among those of a alone.
TEST(SearchText, NarrowsOnlyWhereEveryMatchOfTheLongerTextMatchedTheShorter) {
    EXPECT_TRUE(SearchText("rap").Covers(SearchText("Rapport")));
    EXPECT_TRUE(SearchText("ort").Covers(SearchText("rapport")));
    EXPECT_FALSE(SearchText("rapport").Covers(SearchText("rap")));
    // Each match of "rap*" does contain "rap", yet the answer is false: a plain text is not taken
    // to cover a pattern, which costs at most a wider search.
    EXPECT_FALSE(SearchText("rap").Covers(SearchText("rap*")));
    // Empty text matches nothing, so its results could never hold the matches of "a".
    EXPECT_FALSE(SearchText("").Covers(SearchText("a")));
    // The needle is the first run of literal characters, not the longest: "rap?ort.*" gives "rap"
    // although "ort." is longer. A pattern of wildcards alone has an empty needle.
    EXPECT_EQ(SearchText("fact*2023*.pdf").Needle(), "fact");
    EXPECT_EQ(SearchText("*.jpeg").Needle(), ".jpeg");
    EXPECT_EQ(SearchText("rap?ort.*").Needle(), "rap");
    EXPECT_EQ(SearchText("*").Needle(), "");
}

// Patterns of "*" around one run are matched without the pattern's machinery: they must say
// what it says, dots and all.
TEST(SearchText, PatternsOfStarsAroundARunMatchAsThePatternRulesSay) {
    // The last three are edge cases: "**" has no run between its stars, and "*?" and "?*" hold a
    // "?" beside the star.
    const char* const patterns[] = {"*.txt", "*r*",  "rap*",  "*.",   "rapport.*", "*.*", "*",
                                    "a*",    "*a",   "*a.*",  "*.t*", "x.*",       "*..", "*a.",
                                    ".*",    "*.x*", "*x.y*", "*x.",  "**",        "*?",  "?*"};
    // These names are already lower case and unaccented, so they can go to both matchers without
    // being folded first.
    const char* const names[] = {"rapport.txt", "rapport",     "a.txt", "r",  ".txt", "a.", "x",
                                 "x.y",         "abc.def.txt", "..",    "ta", "xa.b", "x.", "ab.t"};
    // The expected answer is computed by NamePattern for each of the 21 x 14 = 294 pairs, so no
    // table has to be kept in step with the pattern rules.
    for (const char* pattern : patterns) {
        for (const char* name : names) {
            EXPECT_EQ(SearchText(pattern).Matches(name),
                      platform::NamePattern(pattern).Matches(name))
                << pattern << " / " << name;
        }
    }
}

// Names as a French backup holds them, with their folders.
const char* const kNames[] = {
    "Photos/Été 2023/plage.jpg",
    "Photos/Été 2023/ETE-soir.JPG",
    "Photos/hiver/e\xCC\x81te\xCC\x81 indien.png",
    "Documents/Compte rendu d'été.odt",
    "Documents/etat des lieux.pdf",
    "Documents/Factures/Facture 2023-06.PDF",
    "Documents/Factures/facture 2023-07.pdf",
    "Documents/Œuvres/poèmes.txt",
    "Musique/été.mp3",
};

// The paths below the root of what the search found, sorted.
std::vector<std::string> PathsOf(const backup::SearchIndex& index,
                                 const std::vector<std::uint32_t>& entries) {
    std::vector<std::string> paths;
    for (const std::uint32_t entry : entries) {
        paths.push_back(index.Tree().RelativePath(entry));
    }
    // Sorting leaves the order of the results out of the comparison.
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::vector<std::string> Natives(std::vector<std::string> paths) {
    for (std::string& path : paths) {
        path = Native(path);
    }
    // Sorted after the conversion, since rewriting the paths could change their order; PathsOf
    // sorts its side the same way.
    std::sort(paths.begin(), paths.end());
    return paths;
}

TEST(SearchIndex, FindsEveryNameBelowTheFolderWhateverItsCaseAndAccents) {
    TempTree tree;
    for (const char* name : kNames) {
        MakeFile(tree, name, "x");
    }
    backup::Progress progress;
    const std::optional<backup::SearchIndex> index =
        backup::SearchIndex::Build(tree.Root(), progress);
    ASSERT_TRUE(index);
    // 9 files and 7 folders make 16 entries; the root itself is not counted.
    EXPECT_EQ(index->Size(), std::size(kNames) + 7);  // the files and their 7 folders
    // An entry is matched on its own name, not on its path: the folder "Été 2023" is found but
    // "plage.jpg" inside it is not. "etat des lieux.pdf" stays out because "eta" is not "ete".
    EXPECT_EQ(
        PathsOf(*index, index->FindAll(SearchText("été"))),
        Natives({"Documents/Compte rendu d'été.odt", "Musique/été.mp3", "Photos/Été 2023",
                 "Photos/Été 2023/ETE-soir.JPG", "Photos/hiver/e\xCC\x81te\xCC\x81 indien.png"}));
    // The folder "Été 2023" has the year but not the ending, so the pattern leaves it out.
    EXPECT_EQ(PathsOf(*index, index->FindAll(SearchText("*2023*.pdf"))),
              Natives({"Documents/Factures/Facture 2023-06.PDF",
                       "Documents/Factures/facture 2023-07.pdf"}));
    EXPECT_EQ(PathsOf(*index, index->FindAll(SearchText("oeuvre"))), Natives({"Documents/Œuvres"}));
    EXPECT_TRUE(index->FindAll(SearchText("introuvable")).empty());
    EXPECT_TRUE(index->FindAll(SearchText("")).empty());
    const std::vector<std::uint32_t> pdf = index->FindAll(SearchText("*.pdf"));
    // Stops the test before front() is called on an empty vector.
    ASSERT_FALSE(pdf.empty());
    EXPECT_EQ(index->PathOf(pdf.front()).substr(0, tree.Root().size()), tree.Root());
}

TEST(SearchIndex, NarrowsAsTheUserTypesWithTheSameResultsAsAWholeSearch) {
    TempTree tree;
    for (const char* name : kNames) {
        MakeFile(tree, name, "x");
    }
    // Multiples of 3 become ".pdf" and the rest ".txt": 100 and 200 files, enough for "fichier 1"
    // and "fichier 12" to give different results.
    for (int i = 0; i < 300; ++i) {
        MakeFile(tree, "Divers/fichier " + std::to_string(i) + (i % 3 ? ".txt" : ".pdf"), "x");
    }
    backup::Progress progress;
    const std::optional<backup::SearchIndex> index =
        backup::SearchIndex::Build(tree.Root(), progress);
    ASSERT_TRUE(index);
    // One Search serves the whole sequence, so each Find runs with what the previous one left
    // behind. Creating it inside the loop would leave the narrowing untested.
    backup::Search search(*index);
    // Typing, a backspace, a pattern, and typing again.
    for (const char* typed : {"f", "fi", "fic", "fich", "fichier 1", "fichier 12", "fichier 1",
                              "fichier 1*.pdf", "e", "et", "ete", "été 2", ""}) {
        const std::vector<std::uint32_t> narrowed = search.Find(typed);
        // The vectors are compared unsorted, so narrowing must also keep the order of a whole
        // search. "fichier 1" after "fichier 12" has to bring back names the longer text had
        // dropped.
        EXPECT_EQ(narrowed, index->FindAll(SearchText(typed))) << typed;
    }
    // The text before this one was empty and found nothing, so the search must go back to the
    // whole index here.
    EXPECT_EQ(search.Find("fichier 12").size(), 11u);  // 12 and 120 to 129
}

TEST(DeletedSince, ListsTheBackupsFilesTheLiveFolderNoLongerHas) {
    TempTree backup;
    TempTree live;
    for (TempTree* tree : {&backup, &live}) {
        MakeFile(*tree, "gardé.txt", "x");
        MakeFile(*tree, "Photos/gardée.jpg", "x");
    }
    MakeFile(backup, "Photos/supprimée.jpg", "x");
    MakeFile(backup, "Ancien dossier/lettre.odt", "x");
    MakeFile(backup, "Ancien dossier/sous/été.odt", "x");
    // Sixty seconds newer than the live one: a file that differs but exists on both sides does not
    // count as deleted.
    MakeFile(backup, "changé.txt", "x", kBaseTime + 60 * kSecond);
    MakeFile(live, "changé.txt", "x");
    MakeFile(live, "nouveau.txt", "x");
    backup::Progress progress;
    // The backup is the left side and the live folder the right one; the Side arguments below rely
    // on this order.
    const std::optional<backup::Comparison> comparison =
        backup::CompareFolders(backup.Root(), live.Root(), {}, progress);
    ASSERT_TRUE(comparison);
    const auto paths = [&](const std::vector<std::uint32_t>& nodes) {
        std::vector<std::string> found;
        for (const std::uint32_t node : nodes) {
            found.push_back(
                comparison->RelativePath(backup::Side::Left, comparison->Nodes()[node]));
        }
        std::sort(found.begin(), found.end());
        return found;
    };
    // The files of a folder that is gone are listed at every depth, but "Ancien dossier" and
    // "sous" themselves are not.
    EXPECT_EQ(paths(backup::DeletedSince(*comparison, backup::Side::Left)),
              Natives({"Ancien dossier/lettre.odt", "Ancien dossier/sous/été.odt",
                       "Photos/supprimée.jpg"}));
    EXPECT_EQ(paths(backup::DeletedSince(*comparison, backup::Side::Left, SearchText("ETE"))),
              Natives({"Ancien dossier/sous/été.odt"}));
    // "Photos/gardée.jpg" fits the pattern too, but the live folder still has it.
    EXPECT_EQ(paths(backup::DeletedSince(*comparison, backup::Side::Left, SearchText("*.jpg"))),
              Natives({"Photos/supprimée.jpg"}));
    // Seen from the other side, the one file without a counterpart is "nouveau.txt".
    EXPECT_EQ(backup::DeletedSince(*comparison, backup::Side::Right).size(), 1u);
}

}  // namespace
