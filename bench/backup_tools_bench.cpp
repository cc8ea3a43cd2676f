// The backup tools' three speeds beside independent tools, in one run, at 10,000, 100,000 and
// 1,000,000 files: the compare of a backup with its live folder (against Python's os.walk of
// both trees), the first read of a backup's names for the search and each keystroke after it
// (against GNU find), one file's versions across 365 sets (against a Python listing of each
// set's folder). The sides take turns, the cache is warm, medians are printed with their
// ratio (ours / tool); the tools' times include starting their process. Each result is also
// checked against an independent answer: the compare's every line against tests/backup_walk.py,
// the search's paths against tests/backup_find.py.
// Usage: backup_tools_bench [--sizes=10000,100000,1000000] [--runs=N] [scratch-folder]
// (default /var/tmp/kv-backup-bench, where the trees are made once and kept).
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "backup/compare.h"
#include "backup/search_index.h"
#include "backup/versions.h"
#include "backup_fixture.h"
#include "backup_trees.h"
#include "fileops_timing.h"

using namespace backup_bench;

namespace {

// The walk the compare is measured against: every entry of both trees, as os.walk and a status
// of each entry see it, without pairing them.
constexpr char kPythonWalk[] =
    "import os, sys\n"
    "for root in sys.argv[1:]:\n"
    "    for path, dirs, files in os.walk(root):\n"
    "        for name in dirs + files:\n"
    "            os.lstat(os.path.join(path, name))\n";

// The versions' tool: each set's folder listed, the names that begin like the file's status.
constexpr char kPythonVersions[] =
    "import os, sys\n"
    "base, folder, stem = sys.argv[1], sys.argv[2], sys.argv[3]\n"
    "for set in os.listdir(base):\n"
    "    where = os.path.join(base, set, folder)\n"
    "    try:\n"
    "        names = os.listdir(where)\n"
    "    except OSError:\n"
    "        continue\n"
    "    for name in names:\n"
    "        if name.startswith(stem):\n"
    "            os.lstat(os.path.join(where, name))\n";

double Milliseconds(const std::chrono::steady_clock::duration& elapsed) {
    return std::chrono::duration<double, std::milli>(elapsed).count();
}

// Runs the calling thread, and every thread it starts, on one core.
class OneCore {
public:
    // Remembers the whole allowed set before narrowing it, since the destructor has only `saved_`
    // to go back to. Linux hands the mask down to threads and processes started later; threads
    // that already run keep their own.
    OneCore() {
        sched_getaffinity(0, sizeof saved_, &saved_);
        cpu_set_t one;
        CPU_ZERO(&one);
        // Takes the lowest core this thread may use, not simply core 0: under a mask of cores 4 to
        // 7 it picks 4, where asking for 0 could be refused.
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &saved_)) {
                CPU_SET(cpu, &one);
                core_ = cpu;
                break;
            }
        }
        sched_setaffinity(0, sizeof one, &one);
    }
    // Widens the calling thread only; a thread started during the object's life keeps the single
    // core it inherited.
    ~OneCore() { sched_setaffinity(0, sizeof saved_, &saved_); }
    int Core() const { return core_; }

private:
    cpu_set_t saved_;
    int core_ = 0;
};

// Times the compare on all cores and then on one, and last checks its lines outside the timing.
// `runs` counts the timed turns of each side.
void BenchCompare(const std::string& scratch, long files, int runs) {
    const std::string root = scratch + "/pair-" + std::to_string(files);
    const PairCounts expected = MakeComparePair(root, files);
    const std::string backupSide = root + "/backup";
    const std::string live = root + "/live";
    // The work timed on our side. It succeeds only if all five counts equal what the fixture says
    // it planted, so a fast but wrong compare is reported as failed. The backup is passed first
    // and is therefore the left side: `leftNewer` must match the files newer in the backup.
    const auto compare = [&](int threads) {
        backup::Progress progress;
        backup::CompareOptions options;
        options.threads = threads;
        const std::optional<backup::Comparison> comparison =
            backup::CompareFolders(backupSide, live, options, progress);
        if (!comparison) {
            return false;
        }
        const backup::CompareCounts counts = comparison->Counts();
        return counts.identical == static_cast<std::uint64_t>(expected.identical) &&
               counts.leftNewer == static_cast<std::uint64_t>(expected.newerInBackup) &&
               counts.rightNewer == static_cast<std::uint64_t>(expected.olderInBackup) &&
               counts.onlyLeft == static_cast<std::uint64_t>(expected.onlyInBackup) &&
               counts.onlyRight == static_cast<std::uint64_t>(expected.onlyLive);
    };
    const auto nothing = [] {};
    const fileops_bench::Side walk{
        nothing,
        [&] {
            return fileops_bench::Run({"python3", "-c", kPythonWalk, backupSide, live});
        },
        nothing};
    // One untimed turn of each side, so that the first timed run doesn't pay for reading both
    // trees from the disk.
    compare(0);
    walk.work();
    const std::string label = "compare " + std::to_string(files) + " x 2";
    fileops_bench::Compare(label.c_str(), runs, {nothing, [&] { return compare(0); }, nothing},
                           walk, "os.walk");
    {
        // Lives for this block only: both sides below must run while it exists, and the check
        // after the block gets all the cores back.
        const OneCore core;
        const fileops_bench::Side walkOnOneCore{
            nothing,
            [&] {
                // Names the same core for Python as the one our thread is held to, so that both
                // sides have equal means.
                return fileops_bench::Run({"taskset", "-c", std::to_string(core.Core()), "python3",
                                           "-c", kPythonWalk, backupSide, live});
            },
            nothing};
        fileops_bench::Compare((label + ", one core").c_str(), runs,
                               {nothing, [&] { return compare(1); }, nothing}, walkOnOneCore,
                               "os.walk");
    }
    // Every line of the compare against the independent walk's.
    backup::Progress progress;
    const std::optional<backup::Comparison> comparison =
        backup::CompareFolders(backupSide, live, {}, progress);
    // This time covers the script's walk and the parsing of its lines; it is printed for
    // information and enters no ratio.
    const auto start = std::chrono::steady_clock::now();
    const std::set<std::string> walked = backup_test::IndependentWalkLines(backupSide, live);
    const double walkedIn = Milliseconds(std::chrono::steady_clock::now() - start);
    // Both sides are sets, so the order in which lines were found doesn't count, only which lines
    // there are.
    const std::set<std::string> ours = backup_test::WalkLinesOf(*comparison);
    std::printf("  %zu lines, %s the independent walk's (backup_walk.py: %.0f ms)\n", ours.size(),
                ours == walked ? "exactly" : "NOT", walkedIn);
}

// Reads the backup half of the pair that BenchCompare makes for the same size, so it has to come
// after it. One index, filled by `build`, serves all the steps below.
void BenchSearch(const std::string& scratch, long files, int runs) {
    const std::string root = scratch + "/pair-" + std::to_string(files) + "/backup";
    const auto nothing = [] {};
    std::optional<backup::SearchIndex> index;
    const auto build = [&] {
        backup::Progress progress;
        // Kept outside the lambda: each run replaces the index of the run before, and the last one
        // built answers the keystrokes and the checks.
        index = backup::SearchIndex::Build(root, progress);
        // Strictly more entries than files: for 10,000 files, an index of exactly 10,000 counts as
        // a failure.
        return index.has_value() && index->Size() > static_cast<std::size_t>(files);
    };
    build();
    const std::string label = "search, first read of " + std::to_string(files);
    fileops_bench::Compare(
        label.c_str(), runs, {nothing, build, nothing},
        {nothing,
         [&] {
             // The shell is there for the redirection, which keeps the printing of the names out
             // of the comparison.
             return fileops_bench::Run({"sh", "-c", "find '" + root + "' >/dev/null"});
         },
         nothing},
        "find");
    // Typing "résumé 12", one keystroke at a time, then a pattern, a few times over.
    for (const std::vector<std::string>& typed :
         {std::vector<std::string>{"r", "ré", "rés", "résu", "résum", "résumé", "résumé ",
                                   "résumé 1", "résumé 12"},
          std::vector<std::string>{"*", "*.", "*.t", "*.tx", "*.txt", "f?ch*", "*9*9*"}}) {
        std::vector<double> slowest(typed.size(), 0);
        std::vector<std::size_t> found(typed.size(), 0);
        // At least three runs even with --runs=1, because the figure kept is the slowest and a
        // single run would say little.
        for (int run = 0; run < std::max(runs, 3); ++run) {
            // A new Search for each run, then the same one for every prefix, as when a person
            // types: nothing found in an earlier run can help the next.
            backup::Search search(*index);
            for (std::size_t k = 0; k < typed.size(); ++k) {
                const auto start = std::chrono::steady_clock::now();
                found[k] = search.Find(typed[k]).size();
                // Keeps the worst time of each prefix over the runs, not a median; starting from
                // 0, the first run always sets it.
                slowest[k] =
                    std::max(slowest[k], Milliseconds(std::chrono::steady_clock::now() - start));
            }
        }
        std::printf("  keystrokes, slowest of %d runs, ms (results):", std::max(runs, 3));
        for (std::size_t k = 0; k < typed.size(); ++k) {
            std::printf(" \"%s\" %.1f (%zu)", typed[k].c_str(), slowest[k], found[k]);
        }
        std::printf("\n");
    }
    const std::string text = "résumé 12";
    fileops_bench::Compare(
        ("search, \"" + text + "\" typed at once, " + std::to_string(files)).c_str(), runs,
        {nothing, [&] { return !index->FindAll(backup::SearchText(text)).empty(); }, nothing},
        {nothing,
         [&] {
             return fileops_bench::Run(
                 {"sh", "-c", "find '" + root + "' -iname '*" + text + "*' >/dev/null"});
         },
         nothing},
        "find -iname");
    // A plain text, a pattern in capitals and a piece from inside a word with a capital accent:
    // "SUMÉ" should find "résumé" only if case is ignored beyond ASCII.
    for (const std::string& query : {text, std::string("*.TXT"), std::string("SUMÉ")}) {
        std::vector<std::string> ours;
        for (const std::uint32_t entry : index->FindAll(backup::SearchText(query))) {
            ours.push_back(index->Tree().RelativePath(entry));
        }
        // The lists are compared element by element, so order and duplicates count here; std::sort
        // puts the paths in byte order, which the script's output has to follow too.
        std::sort(ours.begin(), ours.end());
        const std::vector<std::string> theirs =
            backup_test::OutputLines(backup_test::ScriptCommand("backup_find.py", {root, query}));
        std::printf("  \"%s\": %zu paths, %s backup_find.py's\n", query.c_str(), ours.size(),
                    ours == theirs ? "exactly" : "NOT");
    }
}

// `files` is the total over all the sets, not the size of each: with 365 sets, 10,000 files are
// labelled as 27 per set, the division dropping the remainder.
void BenchVersions(const std::string& scratch, long files, int runs) {
    const std::string root = scratch + "/sets-" + std::to_string(files);
    const std::string current = MakeVersionSets(root, files);
    const std::optional<backup::VersionQuery> query = backup::QueryForBackupFile(root, current);
    const auto nothing = [] {};
    // Written by each run and read after the timing, so the last line prints the rows of the
    // latest run.
    std::size_t rows = 0;
    const auto versions = [&] {
        backup::Progress progress;
        const std::optional<backup::VersionList> list = backup::FindVersions(*query, progress);
        rows = list ? list->rows.size() : 0;
        // Every set must give one version; a missing one fails the run.
        return list && list->versions.size() == static_cast<std::size_t>(kSets);
    };
    const fileops_bench::Side tool{
        nothing,
        [&] {
            // Folder and stem must name what MakeVersionSets writes. The script skips a folder it
            // can't list and still succeeds, so a wrong name here would make the tool look fast
            // without any failure.
            return fileops_bench::Run(
                {"python3", "-c", kPythonVersions, root, "Documents/Projets", "rapport"});
        },
        nothing};
    versions();
    tool.work();
    fileops_bench::Compare(("versions, 365 sets of " + std::to_string(files / kSets)).c_str(), runs,
                           {nothing, versions, nothing}, tool, "os.listdir");
    std::printf("  %d versions in %zu rows\n", kSets, rows);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<long> sizes = {10000, 100000, 1000000};
    int runs = 5;
    std::string scratch = "/var/tmp/kv-backup-bench";
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind("--sizes=", 0) == 0) {
            // Sizes given on the command line replace the default ones instead of adding to them.
            sizes.clear();
            for (const char* at = argv[i] + 8; *at != '\0';) {
                char* end = nullptr;
                sizes.push_back(std::strtol(at, &end, 10));
                at = *end == ',' ? end + 1 : end;
            }
        } else if (argument.rfind("--runs=", 0) == 0) {
            // Text that is no number reads as 0 and is raised to 1, so there is a time to take a
            // median of.
            runs = std::max(1, std::atoi(argv[i] + 7));
        } else {
            scratch = argument;
        }
    }
    // The final 0 leaves a value already in the environment in place; the compiled-in folder is
    // only the fallback.
    setenv("KV_SOURCE_DIR", KV_SOURCE_DIR, 0);
    fileops_bench::Run({"mkdir", "-p", scratch});
    for (const long files : sizes) {
        std::printf("== %ld files\n", files);
        // First for each size, as it makes the pair of trees that the search reads next.
        BenchCompare(scratch, files, runs);
        BenchSearch(scratch, files, runs);
        BenchVersions(scratch, files, runs);
    }
    // The status is 0 even when a check printed NOT: the results are to be read in the output.
    return 0;
}
