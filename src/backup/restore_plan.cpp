/*
 * Walks the chosen backup items beside the live folder and records a RestoreEntry for what it
 * meets, without writing to disk. PlanRestore ends both roots with a separator, then passes the
 * items in order to one Planner, which appends to the shared plan. AddItem goes down a path piece
 * by piece, and AddTree recurses through a folder that ends it. Both pair names through
 * PairEntries and append through Add, which classifies and counts. Entries refer to their folder
 * by index, so a folder has to be added before its content; BackupRelative and LiveRelative climb
 * those indexes to rebuild paths.
 */
#include "backup/restore_plan.h"

#include <optional>
#include <string_view>
#include <unordered_map>

#include "backup/name_pairing.h"
#include "platform/files.h"

namespace backup {
namespace {

using platform::EntryFacts;
using platform::EntryKind;

// For each backup entry, the index of the live entry it pairs with, by the backup tools' rules.
std::vector<std::optional<std::size_t>> PairEntries(const std::vector<EntryFacts>& backup,
                                                    const std::vector<EntryFacts>& live) {
    // The views point into the names held by `backup` and `live`, so neither vector may change
    // before PairNames returns.
    std::vector<std::string_view> first;
    std::vector<std::string_view> second;
    first.reserve(backup.size());
    second.reserve(live.size());
    for (const EntryFacts& entry : backup) {
        first.push_back(entry.name);
    }
    for (const EntryFacts& entry : live) {
        second.push_back(entry.name);
    }
    // Entries that PairNames leaves out keep an empty optional, which later becomes
    // LiveState::Missing.
    std::vector<std::optional<std::size_t>> partners(backup.size());
    for (const NamePair& pair : PairNames(first, second)) {
        partners[pair.first] = pair.second;
    }
    return partners;
}

bool FileLike(EntryKind kind) {
    return kind == EntryKind::File || kind == EntryKind::Link;
}

// A folder compares by kind alone, so Identical says nothing about its content. Files and links
// compare by time first, and by size only when the times are the same: a backup of 100 bytes and a
// live file of 120 with one time give Newer.
LiveState Classify(const EntryFacts& backup, const EntryFacts* live) {
    if (live == nullptr) {
        return LiveState::Missing;
    }
    if (backup.kind == EntryKind::Folder) {
        return live->kind == EntryKind::Folder ? LiveState::Identical : LiveState::OtherKind;
    }
    if (!FileLike(live->kind)) {
        return LiveState::OtherKind;
    }
    switch (CompareTimes(live->modified, backup.modified)) {
        case TimeOrder::Older:
            return LiveState::Older;
        case TimeOrder::Newer:
            return LiveState::Newer;
        case TimeOrder::Same:
            // Written at one time yet of another size: not known to be older, so kept as the
            // newer one is.
            return live->size == backup.size ? LiveState::Identical : LiveState::Newer;
    }
    // Reached only for a value outside the three cases; Newer is the cautious answer, since only
    // ReplaceAll replaces such a file.
    return LiveState::Newer;
}

class Planner {
public:
    explicit Planner(RestorePlan& plan) : plan_(plan), separator_(platform::PathSeparator()) {}

    // For "a/b/c.txt" the passes handle "a", "a/b", then the whole path, each becoming the parent
    // of the next. Folders on the way get an entry but their other content is not listed. A piece
    // that cannot be read ends the item, while the folders already added stay in the plan.
    void AddItem(const std::string& relative) {
        std::size_t parent = kNoParent;
        std::string backupDir = plan_.backupFolder;
        std::string liveDir = plan_.liveFolder;
        bool liveThere = true;
        bool inside = false;
        std::string sofar;
        std::size_t start = 0;
        for (;;) {
            const std::size_t end = NextSeparator(relative, start);
            const std::string name = relative.substr(start, end - start);
            start = end + 1;
            // A leading or doubled separator yields an empty piece, which is passed over; an empty
            // item adds nothing.
            if (name.empty()) {
                if (end >= relative.size()) {
                    return;
                }
                continue;
            }
            sofar += sofar.empty() ? name : separator_ + name;
            const bool last = end >= relative.size();
            std::size_t index;
            // A folder shared by several items is entered once: after "a/x", the item "a/y" reuses
            // the entry of "a" as its parent.
            if (const auto known = folders_.find(sofar); known != folders_.end()) {
                if (last) {
                    return;  // already in the plan, whole or as a folder on the way
                }
                index = known->second;
            } else {
                EntryFacts backup;
                if (const int error = platform::ItemFacts(backupDir + name, backup)) {
                    plan_.unreadable.push_back({sofar, error});
                    return;
                }
                if (!last && backup.kind != EntryKind::Folder) {
                    // The path goes on below something that is not a folder. No system call failed
                    // here, so the error is 0.
                    plan_.unreadable.push_back({sofar, 0});
                    return;
                }
                // Once a folder on the way is missing or in conflict, an empty path is passed, so
                // everything deeper pairs with nothing.
                const std::vector<EntryFacts>& live = LiveListing(liveThere ? liveDir : "");
                const std::vector<EntryFacts> one{backup};
                // One entry is matched against the whole live listing, so a chosen item follows
                // the same naming rules as an entry found by AddTree.
                const auto partner = PairEntries(one, live)[0];
                index = Add(parent, backup, partner ? &live[*partner] : nullptr, inside);
                if (backup.kind == EntryKind::Folder) {
                    folders_.emplace(sofar, index);
                }
                if (last) {
                    if (backup.kind == EntryKind::Folder) {
                        AddTree(index, backupDir + name + separator_);
                    }
                    return;
                }
            }
            // Taken after Add, because appending to the entries can move them; it must not be used
            // past the next Add.
            const RestoreEntry& folder = plan_.entries[index];
            // Both flags hold for the rest of the path: `inside` never goes back to false, nor
            // `liveThere` to true. The conflicting folder itself was added before this, so it is
            // counted and only what lies below it is marked.
            inside = inside || folder.state == LiveState::OtherKind;
            liveThere = liveThere && folder.state == LiveState::Identical;
            backupDir += folder.backup.name + separator_;
            // The live spelling is followed where the folder exists, since it may differ from the
            // backup's by case.
            liveDir += (liveThere ? folder.live.name : folder.backup.name) + separator_;
            parent = index;
        }
    }

private:
    std::size_t NextSeparator(const std::string& relative, std::size_t from) const {
        for (std::size_t i = from; i < relative.size(); ++i) {
            if (platform::IsPathSeparator(relative[i])) {
                return i;
            }
        }
        return relative.size();
    }

    const std::vector<EntryFacts>& LiveListing(const std::string& liveDir) {
        if (liveDir.empty()) {
            return none_;
        }
        // Items in the same live folder share one listing. References to the mapped vectors stay
        // valid when the map grows, so callers may keep the returned one.
        auto [at, added] = liveListings_.try_emplace(liveDir);
        if (added) {
            // A live folder that cannot be read pairs with nothing: what would go into it is
            // new, and its copy then fails without touching it.
            platform::ListFolderFacts(liveDir, at->second);
        }
        return at->second;
    }

    std::size_t Add(std::size_t parent, const EntryFacts& backup, const EntryFacts* live,
                    bool inside) {
        RestoreEntry entry;
        entry.parent = parent;
        entry.backup = backup;
        entry.state = Classify(backup, live);
        if (live != nullptr) {
            entry.live = *live;
        }
        entry.insideConflict = inside;
        const std::size_t index = plan_.entries.size();
        // Entries under a conflicting folder stay out of the counts and of newerLive; the folder
        // alone counts, once, as otherKind.
        if (!inside) {
            // Runs before the push, which moves `entry` away; `index` is already the place it will
            // take.
            Count(entry, index);
        }
        plan_.entries.push_back(std::move(entry));
        return index;
    }

    void Count(const RestoreEntry& entry, std::size_t index) {
        PreviewCounts& counts = plan_.counts;
        if (entry.state == LiveState::OtherKind) {
            ++counts.otherKind;
            return;
        }
        // Missing and Identical folders add nothing to the preview; their files count for
        // themselves.
        if (entry.IsFolder()) {
            return;
        }
        switch (entry.state) {
            case LiveState::Missing:
                ++counts.fresh;
                break;
            case LiveState::Identical:
                ++counts.identical;
                break;
            case LiveState::Older:
                ++counts.older;
                break;
            case LiveState::Newer:
                ++counts.newer;
                plan_.newerLive.push_back(index);
                break;
            case LiveState::OtherKind:
                break;
        }
    }

    // Everything the backup folder of entry `folder` holds, paired with its live counterpart.
    void AddTree(std::size_t folder, const std::string& backupDir) {
        // This reference is good only until the first Add below, which may reallocate the entries.
        // `compared` and `inside` are therefore copied out before the loop.
        const RestoreEntry& parent = plan_.entries[folder];
        // What goes into a folder that is not here pairs with nothing: its kinds are enough.
        const bool compared = parent.state == LiveState::Identical;
        std::vector<EntryFacts> backup;
        if (const int error = compared ? platform::ListFolderFacts(backupDir, backup)
                                       : platform::ListFolderKinds(backupDir, backup)) {
            // The folder keeps its own entry; only its content is absent from the plan.
            plan_.unreadable.push_back({BackupRelative(plan_, folder), error});
            return;
        }
        const bool inside = parent.insideConflict || parent.state == LiveState::OtherKind;
        std::vector<EntryFacts> live;
        // When nothing is compared, `live` stays empty and every entry below comes out as Missing.
        if (compared) {
            platform::ListFolderFacts(plan_.liveFolder + LiveRelative(plan_, folder) + separator_,
                                      live);
        }
        const auto partners = PairEntries(backup, live);
        for (std::size_t i = 0; i < backup.size(); ++i) {
            if (backup[i].kind == EntryKind::Other) {
                continue;  // a fifo or a device: nothing a restore can bring back
            }
            const std::size_t index =
                Add(folder, backup[i], partners[i] ? &live[*partners[i]] : nullptr, inside);
            if (backup[i].kind == EntryKind::Folder) {
                // Recursing right after the entry is added keeps the plan in walk order, each
                // folder directly followed by its content.
                AddTree(index, backupDir + backup[i].name + separator_);
            }
        }
    }

    RestorePlan& plan_;
    const std::string separator_;
    // Folders that AddItem has added, by path relative to the backup folder, with the index of
    // their entry.
    std::unordered_map<std::string, std::size_t> folders_;
    std::unordered_map<std::string, std::vector<EntryFacts>> liveListings_;
    // A member because LiveListing returns a reference to it, which has to outlive the call.
    const std::vector<EntryFacts> none_;
};

// Paths are built by plain concatenation, so "/b" has to become "/b/" before a name is added.
std::string WithSeparator(std::string folder) {
    if (folder.empty() || !platform::IsPathSeparator(folder.back())) {
        folder += platform::PathSeparator();
    }
    return folder;
}

}  // namespace

RestorePlan PlanRestore(const std::string& backupFolder, const std::vector<std::string>& items,
                        const std::string& liveFolder) {
    RestorePlan plan;
    plan.backupFolder = WithSeparator(backupFolder);
    plan.liveFolder = WithSeparator(liveFolder);
    Planner planner(plan);
    for (const std::string& item : items) {
        planner.AddItem(item);
    }
    return plan;
}

std::string BackupRelative(const RestorePlan& plan, std::size_t entry) {
    std::string relative = plan.entries[entry].backup.name;
    // The climb ends because a parent's index is always lower than its child's, up to a chosen
    // item, which has kNoParent.
    for (std::size_t at = plan.entries[entry].parent; at != kNoParent;
         at = plan.entries[at].parent) {
        relative = plan.entries[at].backup.name + platform::PathSeparator() + relative;
    }
    return relative;
}

std::string LiveRelative(const RestorePlan& plan, std::size_t entry) {
    const auto nameOf = [](const RestoreEntry& e) {
        // A Missing entry has no live facts, so its `live.name` is empty. With a live folder
        // "Docs" paired to the backup's "docs", a new file gives "Docs/a.txt" here and
        // "docs/a.txt" from BackupRelative.
        return e.state == LiveState::Missing ? e.backup.name : e.live.name;
    };
    std::string relative = nameOf(plan.entries[entry]);
    for (std::size_t at = plan.entries[entry].parent; at != kNoParent;
         at = plan.entries[at].parent) {
        relative = nameOf(plan.entries[at]) + platform::PathSeparator() + relative;
    }
    return relative;
}

}  // namespace backup
