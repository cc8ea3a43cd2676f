#include "backup/restore_run.h"

#include <memory>

#include "backup/ordered_work.h"
#include "platform/files.h"

namespace backup {
namespace {

using platform::EntryKind;
using platform::LiveFate;

enum class Action : std::uint8_t { Place, Skip, Replace, KeepBoth };

// How many batches of entries may be done and not yet reported: enough to keep the helpers
// busy, few enough that the reports follow the work closely.
constexpr std::size_t kWindow = 16;
constexpr std::size_t kBatch = 32;

Action ActionFor(LiveState state, RestoreRule rule) {
    switch (state) {
        case LiveState::Missing:
            return Action::Place;
        case LiveState::Identical:
            return Action::Skip;
        case LiveState::Older:
            return rule == RestoreRule::IgnoreExisting ? Action::Skip
                   : rule == RestoreRule::KeepBoth     ? Action::KeepBoth
                                                       : Action::Replace;
        case LiveState::Newer:
        case LiveState::OtherKind:
            return rule == RestoreRule::ReplaceAll ? Action::Replace
                   : rule == RestoreRule::KeepBoth ? Action::KeepBoth
                                                   : Action::Skip;
    }
    return Action::Skip;
}

// Where each folder entry went: its source in the backup, its place here, and whether its
// content may follow.
struct FolderPlace {
    std::string source;   // ending with the separator
    std::string target;   // ending with the separator; "" when its content is not restored
    bool failed = false;  // its content fails with it
};

class Restorer {
public:
    Restorer(const RestorePlan& plan, const RestoreOptions& options,
             const std::function<void(const RestoreItemReport&)>& report)
        : plan_(plan),
          options_(options),
          report_(report),
          separator_(platform::PathSeparator()),
          folders_(plan.entries.size()) {}

    RestoreSummary Run() {
        summary_.checked = options_.verify;
        for (const PlanFailure& failure : plan_.unreadable) {
            RestoreFailure unreadable;
            unreadable.relative = failure.relative;
            unreadable.error = failure.error;
            unreadable.unreadable = true;
            summary_.failures.push_back(unreadable);
        }
        // Folders are made here, in order, before what they hold is given to the helpers;
        // files are copied on the helpers, and each is reported in the plan's order.
        OrderedWork work(OrderedWork::DefaultHelpers(), kWindow);
        // Files go to the helpers a batch at a time: one hand-off per file would cost more than
        // copying a small one.
        struct Done {
            std::size_t index;
            std::shared_ptr<RestoreItemReport> item;
            std::function<void(platform::CopyPlacer&)> copy;
        };
        auto batch = std::make_shared<std::vector<Done>>();
        const auto give = [&](bool here) {
            if (batch->empty()) {
                return;
            }
            work.Add(
                [batch] {
                    platform::CopyPlacer placer;
                    for (Done& done : *batch) {
                        if (done.copy) {
                            done.copy(placer);
                        }
                    }
                },
                [this, batch] {
                    for (const Done& done : *batch) {
                        Count(done.index, *done.item);
                        if (report_) {
                            report_(*done.item);
                        }
                    }
                },
                here);
            batch = std::make_shared<std::vector<Done>>();
        };
        for (std::size_t i = 0; i < plan_.entries.size(); ++i) {
            auto item = std::make_shared<RestoreItemReport>();
            std::function<void(platform::CopyPlacer&)> copy = Restore(i, *item);
            if (!copy) {
                // Done already: reported after everything before it.
                give(false);
                batch->push_back({i, item, {}});
                give(true);
                continue;
            }
            batch->push_back({i, item, std::move(copy)});
            if (batch->size() >= kBatch) {
                give(false);
            }
        }
        give(false);
        work.Finish();
        if (wrote_) {
            summary_.flushError = platform::FlushVolume(plan_.liveFolder);
        }
        return std::move(summary_);
    }

private:
    // Works out the entry on the caller: a folder is done at once, a file comes back as the
    // copy to run on a helper (none when it is skipped or blocked).
    std::function<void(platform::CopyPlacer&)> Restore(std::size_t index, RestoreItemReport& item) {
        const RestoreEntry& entry = plan_.entries[index];
        item.entry = index;
        std::string sourceDir = plan_.backupFolder;
        std::string targetDir = plan_.liveFolder;
        if (entry.parent != kNoParent) {
            const FolderPlace& parent = folders_[entry.parent];
            if (parent.failed || parent.target.empty()) {
                item.outcome = parent.failed ? RestoreOutcome::Failed : RestoreOutcome::Skipped;
                item.blockedBy = parent.failed;
                Block(index, parent.failed);
                return {};
            }
            sourceDir = parent.source;
            targetDir = parent.target;
        }
        const Action action = ActionFor(entry.state, options_.rule);
        if (entry.IsFolder()) {
            RestoreFolder(index, sourceDir, targetDir, action, item);
            return {};
        }
        if (action == Action::Skip) {
            item.outcome = RestoreOutcome::Skipped;
            return {};
        }
        wrote_ = true;
        return [this, &entry, &item, source = sourceDir + entry.backup.name, targetDir,
                action](platform::CopyPlacer& placer) {
            RestoreFile(entry, source, targetDir, action, item, placer);
        };
    }

    void Block(std::size_t index, bool failed) {
        if (plan_.entries[index].IsFolder()) {
            folders_[index].failed = failed;
        }
    }

    // A free name for what goes beside a live item: the restored name, numbered when taken.
    std::string FreeName(const std::string& targetDir, const std::string& name, bool folder) {
        const std::string restored = RestoredName(name, folder, options_.when);
        for (int number = 1;; ++number) {
            const std::string candidate = NumberedName(restored, folder, number);
            platform::EntryFacts facts;
            if (platform::ItemFacts(targetDir + candidate, facts) != 0 || number >= 1000) {
                return candidate;
            }
        }
    }

    std::string AsideNameFor(const RestoreEntry& entry) const {
        return SetAsideName(entry.live.name, entry.live.kind == EntryKind::Folder, options_.when);
    }

    void RestoreFolder(std::size_t index, const std::string& sourceDir,
                       const std::string& targetDir, Action action, RestoreItemReport& item) {
        const RestoreEntry& entry = plan_.entries[index];
        FolderPlace& place = folders_[index];
        place.source = sourceDir + entry.backup.name + separator_;
        if (action == Action::Skip) {
            item.outcome = RestoreOutcome::Skipped;
            // A folder that is there already takes the backup's content; one that is in
            // conflict and kept keeps it all out.
            if (entry.state == LiveState::Identical) {
                place.target = targetDir + entry.live.name + separator_;
            }
            return;
        }
        std::string name = entry.backup.name;
        if (action == Action::KeepBoth) {
            name = FreeName(targetDir, entry.backup.name, true);
        } else if (action == Action::Replace) {
            const platform::MoveAwayResult away = platform::MoveOutOfTheWay(
                targetDir + entry.live.name, entry.live, AsideNameFor(entry));
            item.fate = away.fate;
            item.setAsideAs = away.setAsideAs;
            if (away.error != 0) {
                Fail(item, away.error);
                place.failed = true;
                return;
            }
        }
        wrote_ = true;
        if (const int error = platform::CreateFolderError(targetDir + name)) {
            Fail(item, error);
            place.failed = true;
            return;
        }
        item.outcome =
            action == Action::KeepBoth ? RestoreOutcome::KeptBoth : RestoreOutcome::Restored;
        item.placedAs = name;
        place.target = targetDir + name + separator_;
    }

    void RestoreFile(const RestoreEntry& entry, const std::string& source,
                     const std::string& targetDir, Action action, RestoreItemReport& item,
                     platform::CopyPlacer& placer) {
        if (action == Action::Skip) {
            item.outcome = RestoreOutcome::Skipped;
            return;
        }
        platform::PlaceCopyRequest request;
        request.source = source;
        request.verify = options_.verify;
        request.beforeReadBack = options_.beforeReadBack;
        std::string name = entry.backup.name;
        if (action == Action::KeepBoth) {
            name = FreeName(targetDir, entry.backup.name, false);
        } else if (action == Action::Replace) {
            request.moveAway = true;
            request.awayPath = targetDir + entry.live.name;
            request.expected = entry.live;
            request.setAsideName = AsideNameFor(entry);
        }
        request.target = targetDir + name;
        const platform::PlaceCopyResult placed = placer.Place(request);
        item.fate = placed.fate;
        item.setAsideAs = placed.setAsideAs;
        item.differs = placed.differs;
        if (placed.error != 0) {
            Fail(item, placed.error);
            return;
        }
        item.placedAs = name;
        item.outcome =
            action == Action::KeepBoth ? RestoreOutcome::KeptBoth : RestoreOutcome::Restored;
    }

    static void Fail(RestoreItemReport& item, int error) {
        item.outcome = RestoreOutcome::Failed;
        item.error = error;
    }

    void Count(std::size_t index, const RestoreItemReport& item) {
        const RestoreEntry& entry = plan_.entries[index];
        summary_.recycled += item.fate == LiveFate::Recycled;
        summary_.setAside += item.fate == LiveFate::SetAside;
        if (item.outcome == RestoreOutcome::Failed) {
            RestoreFailure failure;
            failure.relative = BackupRelative(plan_, index);
            failure.error = item.error;
            failure.differs = item.differs;
            failure.blocked = item.blockedBy;
            summary_.failures.push_back(std::move(failure));
            return;
        }
        // A folder counts only where it stood against a file (kept beside it, or kept out);
        // otherwise its files count for themselves. What a conflicting folder held counts only
        // when it came in with the folder.
        const bool file = !entry.IsFolder();
        const bool counted = file
                                 ? !entry.insideConflict || item.outcome == RestoreOutcome::Restored
                                 : entry.state == LiveState::OtherKind && !entry.insideConflict;
        if (!counted) {
            return;
        }
        switch (item.outcome) {
            case RestoreOutcome::Restored:
                summary_.restored += file;
                summary_.verified += file && options_.verify;
                break;
            case RestoreOutcome::KeptBoth:
                ++summary_.keptBoth;
                summary_.verified += file && options_.verify;
                break;
            case RestoreOutcome::Skipped:
                ++summary_.skipped;
                break;
            case RestoreOutcome::Failed:
                break;
        }
    }

    const RestorePlan& plan_;
    const RestoreOptions& options_;
    const std::function<void(const RestoreItemReport&)>& report_;
    const std::string separator_;
    std::vector<FolderPlace> folders_;
    RestoreSummary summary_;
    bool wrote_ = false;
};

}  // namespace

std::vector<std::string> RestoreSummary::Retry() const {
    std::vector<std::string> items;
    for (const RestoreFailure& failure : failures) {
        items.push_back(failure.relative);
    }
    return items;
}

RestoreSummary RunRestore(const RestorePlan& plan, const RestoreOptions& options,
                          const std::function<void(const RestoreItemReport&)>& report) {
    return Restorer(plan, options, report).Run();
}

}  // namespace backup
