// The restore and the verified copies against what they are measured by, side by side on the
// same data in one run, median of a few alternating runs (fileops_timing.h):
// - the preview of a 100,000-file restore (both trees listed, every entry's size and time
//   read and paired) against find printing the same facts of both trees;
// - a restore of 20,000 files into an empty folder (its final flush included) against the
//   plain tree copy of the same files followed by the same flush, and against cp -a and sync;
// - a restore replacing 2,000 older files (each sent to the trash first) against the plain
//   tree copy replacing them, flushed;
// - verified copies of 4 files of 256 MiB (hashed as read, flushed, read back past the cache)
//   against the plain copy of the same files followed by a flush.
// Ratios are ours / theirs: below 1.053 means the restore runs at 0.95 times the plain copy's
// speed or better; below 1.2 meets the verified copy's goal.
// Usage: backup_restore_bench [--only=preview|restore|verify] [--runs=N] [folder]
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

void Nothing() {}

constexpr unsigned kBoth = platform::kTreeRecurse | platform::kTreeClearAttributes;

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

bool Restore(const std::string& backupFolder, const std::string& live, backup::RestoreRule rule) {
    backup::RestoreOptions options;
    options.rule = rule;
    const backup::RestoreSummary summary = backup::RunRestore(
        backup::PlanRestore(backupFolder, NamesIn(backupFolder), live), options, nullptr);
    return summary.failures.empty() && summary.flushError == 0;
}

void Preview(const std::string& root, int runs) {
    const std::string backupFolder = root + "/apercu-sauvegarde";
    const std::string live = root + "/apercu-ici";
    MakeTree(backupFolder, 1000, 100, 16, 1);
    Run({"cp", "-a", backupFolder + "/.", live});
    Warm(backupFolder);
    Warm(live);
    const std::vector<std::string> items = NamesIn(backupFolder);
    Compare("preview of 100,000 files", runs,
            {Nothing,
             [&] {
                 const backup::RestorePlan plan = backup::PlanRestore(backupFolder, items, live);
                 return plan.counts.identical == 100'000;
             },
             Nothing},
            {Nothing,
             [&] {
                 return Run({"sh", "-c", "find \"$0\" \"$1\" -printf '%s %T@ %p\\n' > /dev/null",
                             backupFolder, live});
             },
             Nothing},
            "find -printf");
    RemoveTree(backupFolder);
    RemoveTree(live);
}

void RestoreAgainstCopy(const std::string& root, int runs) {
    const std::string backupFolder = root + "/sauvegarde";
    const std::string live = root + "/ici";
    MakeTree(backupFolder, 200, 100, 4096, 2);
    Warm(backupFolder);
    const auto fresh = [&] {
        RemoveTree(live);
        mkdir(live.c_str(), 0755);
    };
    const Side restore{
        fresh, [&] { return Restore(backupFolder, live, backup::RestoreRule::IgnoreExisting); },
        Nothing};
    Compare("restore of 20,000 new files", runs, restore,
            {fresh,
             [&] {
                 return platform::CopyTree(backupFolder + "/", live + "/", "*", kBoth) &&
                        platform::FlushVolume(live) == 0;
             },
             Nothing},
            "tree copy+flush");
    Compare("restore of 20,000 new files", runs, restore,
            {fresh,
             [&] {
                 return Run({"cp", "-a", backupFolder + "/.", live}) && Run({"sync", "-f", live});
             },
             Nothing},
            "cp -a + sync");
    // The live tree holds older files of every name: all are replaced, each sent to the trash.
    // Fewer files: the trash takes each one in a time that grows with the items of its name
    // already there.
    const std::string replacing = root + "/sauvegarde-2000";
    MakeTree(replacing, 20, 100, 4096, 3);
    Warm(replacing);
    const std::string older = root + "/anciens";
    Run({"cp", "-a", replacing + "/.", older});
    Age(older);
    const auto aged = [&] {
        RemoveTree(live);
        Run({"cp", "-a", older + "/.", live});
        RemoveTree(kHome.TrashFile(""));
    };
    Compare("restore replacing 2,000 older", runs,
            {aged, [&] { return Restore(replacing, live, backup::RestoreRule::ReplaceOlder); },
             Nothing},
            {aged,
             [&] {
                 return platform::CopyTree(replacing + "/", live + "/", "*", kBoth) &&
                        platform::FlushVolume(live) == 0;
             },
             Nothing},
            "tree copy+flush");
    RemoveTree(older);
    RemoveTree(replacing);
    RemoveTree(backupFolder);
    RemoveTree(live);
}

void VerifiedAgainstPlain(const std::string& root, int runs) {
    const std::string source = root + "/gros";
    const std::string target = root + "/copie";
    std::filesystem::create_directories(source);
    for (int f = 0; f < 4; ++f) {
        WriteFile(source + "/gros" + std::to_string(f) + ".bin", 256L << 20,
                  static_cast<unsigned>(f));
    }
    Warm(source);
    const auto fresh = [&] {
        RemoveTree(target);
        mkdir(target.c_str(), 0755);
    };
    const auto items = [&] {
        std::vector<backup::CopyItem> list;
        for (const std::string& name : NamesIn(source)) {
            list.push_back({source + "/" + name, target + "/" + name});
        }
        return list;
    }();
    Compare("verified copy of 4 x 256 MiB", runs,
            {fresh,
             [&] {
                 const backup::VerifySummary summary = backup::RunVerifiedCopy(items, {}, nullptr);
                 return summary.failures.empty() && summary.verified == 4;
             },
             Nothing},
            {fresh,
             [&] {
                 return platform::CopyTree(source + "/", target + "/", "*", kBoth) &&
                        platform::FlushVolume(target) == 0;
             },
             Nothing},
            "tree copy+flush");
    RemoveTree(source);
    RemoveTree(target);
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 3;
    std::string only;
    std::string folder;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind("--only=", 0) == 0) {
            only = argument.substr(7);
        } else if (argument.rfind("--runs=", 0) == 0) {
            runs = std::max(1, std::atoi(argument.c_str() + 7));
        } else {
            folder = argument;
        }
    }
    if (folder.empty()) {
        char pattern[] = "/var/tmp/kv-restore-bench-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (made == nullptr) {
            return 1;
        }
        folder = made;
    }
    if (only.empty() || only == "preview") {
        Preview(folder, runs);
    }
    if (only.empty() || only == "restore") {
        RestoreAgainstCopy(folder, runs);
    }
    if (only.empty() || only == "verify") {
        VerifiedAgainstPlain(folder, runs);
    }
    RemoveTree(folder);
    return 0;
}
