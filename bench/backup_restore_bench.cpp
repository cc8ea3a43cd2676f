// The restore and the verified copies against what they are measured by, side by side on the
// same data in one run:
// - the preview of a 100,000-file restore (both trees listed, every entry's size and time
//   read and paired) against find printing the same facts of both trees;
// - a restore of 20,000 files into an empty folder (its plan and its final flush included)
//   against the plain tree copy of the same files followed by the same flush, and against
//   cp -a and sync;
// - a restore replacing 2,000 older files (each sent to the trash first) against the plain
//   tree copy replacing them, flushed;
// - verified copies of 4 files of 256 MiB (hashed as read, flushed, read back past the cache),
//   then of one file of 1 GiB, against the plain copy of the same files followed by a flush.
// Each timed run is a fresh process, as a person's command meets a program that has not warmed
// its threads, buffers and libraries for it; the two sides take turns at going first, the
// targets are prepared and the disk flushed outside the timing. Printed: the median of each
// side with its lowest and highest run, and the ratio of the medians (ours / theirs): below
// 1.053 means the restore runs at 0.95 times the plain copy's speed or better; below 1.2 meets
// the verified copy's goal.
// Usage: backup_restore_bench [--only=preview|restore|verify] [--runs=N] [folder]
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "backup/restore_plan.h"
#include "backup/restore_run.h"
#include "backup/verify_copy.h"
#include "fileops_timing.h"
#include "platform/files.h"
#include "platform/restore_files.h"
#include "support/private_home.h"

using namespace fileops_bench;

namespace {

// The restores' replaced files go to a trash of the bench's own.
const testing_support::PrivateHome kHome("restore-bench");

constexpr unsigned kBoth = platform::kTreeRecurse | platform::kTreeClearAttributes;

// Where each case keeps its data under the bench's folder.
struct Places {
    explicit Places(const std::string& root)
        : previewBackup(root + "/apercu-sauvegarde"),
          previewLive(root + "/apercu-ici"),
          backup(root + "/sauvegarde"),
          replacing(root + "/sauvegarde-2000"),
          older(root + "/anciens"),
          live(root + "/ici"),
          big(root + "/gros"),
          huge(root + "/tres-gros"),
          copy(root + "/copie") {}
    std::string previewBackup, previewLive, backup, replacing, older, live, big, huge, copy;
};

void MakeTree(const std::string& root, int folders, int files, long size, unsigned seed) {
    std::filesystem::create_directories(root);
    for (int d = 0; d < folders; ++d) {
        const std::string folder = root + "/dossier" + std::to_string(d);
        mkdir(folder.c_str(), 0755);
        for (int f = 0; f < files; ++f) {
            WriteFile(folder + "/fichier" + std::to_string(f) + ".dat", size,
                      seed + static_cast<unsigned>(d * 1000 + f));
        }
    }
}

std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// Makes every file of the tree an hour older, so that a restore replaces it.
void Age(const std::string& root) {
    const auto hour = std::chrono::hours(1);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            std::filesystem::last_write_time(entry.path(),
                                             std::filesystem::last_write_time(entry.path()) - hour);
        }
    }
}

// The trash folders a restore under `folder` may fill: the home's, and the one at the top of
// its volume when that is another (a volume of the bench's own).
void EmptyTrashes(const std::string& folder) {
    RemoveTree(kHome.TrashFile(""));
    struct stat st;
    if (stat(folder.c_str(), &st) != 0) {
        return;
    }
    std::filesystem::path top = std::filesystem::absolute(folder);
    for (struct stat parent; top.has_parent_path() && top != top.parent_path() &&
                             stat(top.parent_path().c_str(), &parent) == 0 &&
                             parent.st_dev == st.st_dev;) {
        top = top.parent_path();
    }
    if (top != "/") {
        RemoveTree((top / (".Trash-" + std::to_string(getuid()))).string());
    }
}

void Fresh(const std::string& folder) {
    RemoveTree(folder);
    mkdir(folder.c_str(), 0755);
}

bool Restore(const std::string& backupFolder, const std::string& live, backup::RestoreRule rule) {
    backup::RestoreOptions options;
    options.rule = rule;
    const backup::RestoreSummary summary = backup::RunRestore(
        backup::PlanRestore(backupFolder, NamesIn(backupFolder), live), options, nullptr);
    return summary.failures.empty() && summary.flushError == 0;
}

bool TreeCopy(const std::string& from, const std::string& to) {
    return platform::CopyTree(from + "/", to + "/", "*", kBoth) && platform::FlushVolume(to) == 0;
}

// Every file of `from` copied into `to` and verified.
bool VerifiedCopy(const std::string& from, const std::string& to, int files) {
    std::vector<backup::CopyItem> items;
    for (const std::string& name : NamesIn(from)) {
        items.push_back({from + "/" + name, to + "/" + name});
    }
    const backup::VerifySummary summary = backup::RunVerifiedCopy(items, {}, nullptr);
    return summary.failures.empty() && summary.verified == files;
}

// One side of a case: made ready in the bench's process, timed in a process of its own.
struct Timed {
    std::string name;  // what the timed process is asked to run
    std::function<void(const Places&)> prepare;
    std::function<bool(const Places&)> work;
};

const std::vector<Timed>& Sides() {
    static const std::vector<Timed> sides = {
        {"preview", [](const Places&) {},
         [](const Places& p) {
             const backup::RestorePlan plan =
                 backup::PlanRestore(p.previewBackup, NamesIn(p.previewBackup), p.previewLive);
             return plan.counts.identical == 100'000;
         }},
        {"find", [](const Places&) {},
         [](const Places& p) {
             return Run({"sh", "-c", "find \"$0\" \"$1\" -printf '%s %T@ %p\\n' > /dev/null",
                         p.previewBackup, p.previewLive});
         }},
        {"restore-new", [](const Places& p) { Fresh(p.live); },
         [](const Places& p) {
             return Restore(p.backup, p.live, backup::RestoreRule::IgnoreExisting);
         }},
        {"copy-new", [](const Places& p) { Fresh(p.live); },
         [](const Places& p) { return TreeCopy(p.backup, p.live); }},
        {"cp-new", [](const Places& p) { Fresh(p.live); },
         [](const Places& p) {
             return Run({"cp", "-a", p.backup + "/.", p.live}) && Run({"sync", "-f", p.live});
         }},
        // The live tree holds older files of every name: all are replaced, each sent to the
        // trash, which starts empty.
        {"restore-older",
         [](const Places& p) {
             RemoveTree(p.live);
             Run({"cp", "-a", p.older + "/.", p.live});
             EmptyTrashes(p.live);
         },
         [](const Places& p) {
             return Restore(p.replacing, p.live, backup::RestoreRule::ReplaceOlder);
         }},
        {"copy-older",
         [](const Places& p) {
             RemoveTree(p.live);
             Run({"cp", "-a", p.older + "/.", p.live});
         },
         [](const Places& p) { return TreeCopy(p.replacing, p.live); }},
        {"verified", [](const Places& p) { Fresh(p.copy); },
         [](const Places& p) { return VerifiedCopy(p.big, p.copy, 4); }},
        {"copy-big", [](const Places& p) { Fresh(p.copy); },
         [](const Places& p) { return TreeCopy(p.big, p.copy); }},
        {"verified-one", [](const Places& p) { Fresh(p.copy); },
         [](const Places& p) { return VerifiedCopy(p.huge, p.copy, 1); }},
        {"copy-one", [](const Places& p) { Fresh(p.copy); },
         [](const Places& p) { return TreeCopy(p.huge, p.copy); }},
    };
    return sides;
}

const Timed& Side(const std::string& name) {
    for (const Timed& side : Sides()) {
        if (side.name == name) {
            return side;
        }
    }
    std::fprintf(stderr, "no side %s\n", name.c_str());
    std::exit(2);
}

// In the timed process: the side's work, its seconds on the standard output.
int RunTimed(const std::string& name, const std::string& root) {
    const Places places(root);
    const auto start = std::chrono::steady_clock::now();
    const bool ok = Side(name).work(places);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    std::printf("%.6f\n", ok ? elapsed.count() : -1.0);
    return ok ? 0 : 1;
}

// Prepares the side, then times it in a fresh process; negative when it failed.
double TimeInProcess(const std::string& name, const std::string& root) {
    Side(name).prepare(Places(root));
    sync();
    const std::string command =
        "/proc/" + std::to_string(getpid()) + "/exe --timed=" + name + " '" + root + "'";
    FILE* timed = popen(command.c_str(), "r");
    double seconds = -1;
    if (timed == nullptr || std::fscanf(timed, "%lf", &seconds) != 1) {
        seconds = -1;
    }
    if (timed != nullptr && pclose(timed) != 0) {
        seconds = -1;
    }
    sync();
    return seconds;
}

struct Spread {
    double median = 0, low = 0, high = 0;
};

Spread SpreadOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {median, values.front(), values.back()};
}

void Compare(const char* label, int runs, const std::string& root, const std::string& ours,
             const std::string& theirs, const char* theirName) {
    std::vector<double> ourTimes;
    std::vector<double> theirTimes;
    bool ok = true;
    for (int run = 0; run < runs; ++run) {
        for (int turn = 0; turn < 2; ++turn) {
            const bool oursNow = (run + turn) % 2 == 0;
            const double seconds = TimeInProcess(oursNow ? ours : theirs, root);
            ok = ok && seconds >= 0;
            (oursNow ? ourTimes : theirTimes).push_back(seconds);
        }
    }
    const Spread a = SpreadOf(ourTimes);
    const Spread b = SpreadOf(theirTimes);
    std::printf("%-32s %7.1f ms [%6.1f-%6.1f]  %7.1f ms [%6.1f-%6.1f]  %-15s ratio %.3f%s\n", label,
                a.median * 1e3, a.low * 1e3, a.high * 1e3, b.median * 1e3, b.low * 1e3,
                b.high * 1e3, theirName, a.median / b.median, ok ? "" : "  (FAILED)");
    std::fflush(stdout);
}

void Preview(const Places& p, const std::string& root, int runs) {
    MakeTree(p.previewBackup, 1000, 100, 16, 1);
    Run({"cp", "-a", p.previewBackup + "/.", p.previewLive});
    Warm(p.previewBackup);
    Warm(p.previewLive);
    Compare("preview of 100,000 files", runs, root, "preview", "find", "find -printf");
    RemoveTree(p.previewBackup);
    RemoveTree(p.previewLive);
}

void RestoreAgainstCopy(const Places& p, const std::string& root, int runs) {
    MakeTree(p.backup, 200, 100, 4096, 2);
    Warm(p.backup);
    Compare("restore of 20,000 new files", runs, root, "restore-new", "copy-new",
            "tree copy+flush");
    Compare("restore of 20,000 new files", runs, root, "restore-new", "cp-new", "cp -a + sync");
    RemoveTree(p.backup);
    // Fewer files: the trash's search for a free name grows with the items of that name it
    // holds already, and each name here comes from 20 folders.
    MakeTree(p.replacing, 20, 100, 4096, 3);
    Warm(p.replacing);
    Run({"cp", "-a", p.replacing + "/.", p.older});
    Age(p.older);
    Compare("restore replacing 2,000 older", runs, root, "restore-older", "copy-older",
            "tree copy+flush");
    RemoveTree(p.older);
    RemoveTree(p.replacing);
    EmptyTrashes(p.live);
    RemoveTree(p.live);
}

void VerifiedAgainstPlain(const Places& p, const std::string& root, int runs) {
    std::filesystem::create_directories(p.big);
    for (int f = 0; f < 4; ++f) {
        WriteFile(p.big + "/gros" + std::to_string(f) + ".bin", 256L << 20,
                  static_cast<unsigned>(f));
    }
    Warm(p.big);
    Compare("verified copy of 4 x 256 MiB", runs, root, "verified", "copy-big", "tree copy+flush");
    RemoveTree(p.big);
    std::filesystem::create_directories(p.huge);
    WriteFile(p.huge + "/film.bin", 1L << 30, 9);
    Warm(p.huge);
    Compare("verified copy of 1 x 1 GiB", runs, root, "verified-one", "copy-one",
            "tree copy+flush");
    RemoveTree(p.huge);
    RemoveTree(p.copy);
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 5;
    std::string only;
    std::string timed;
    std::string folder;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind("--only=", 0) == 0) {
            only = argument.substr(7);
        } else if (argument.rfind("--runs=", 0) == 0) {
            runs = std::max(1, std::atoi(argument.c_str() + 7));
        } else if (argument.rfind("--timed=", 0) == 0) {
            timed = argument.substr(8);
        } else {
            folder = argument;
        }
    }
    if (!timed.empty()) {
        return RunTimed(timed, folder);
    }
    if (folder.empty()) {
        char pattern[] = "/var/tmp/kv-restore-bench-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (made == nullptr) {
            return 1;
        }
        folder = made;
    }
    const Places places(folder);
    if (only.empty() || only == "preview") {
        Preview(places, folder, runs);
    }
    if (only.empty() || only == "restore") {
        RestoreAgainstCopy(places, folder, runs);
    }
    if (only.empty() || only == "verify") {
        VerifiedAgainstPlain(places, folder, runs);
    }
    RemoveTree(folder);
    return 0;
}
