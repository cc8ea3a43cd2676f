/*
 * Scans two folder trees on two threads, pairs their entries name by name into one flat vector of
 * nodes and gives each side of a node a state. Builder appends the nodes breadth first, so a
 * folder has a lower index than its names and those names lie side by side; FolderAt and
 * CountDifferences rely on this. Nodes refer to scan entries by index, which is why a Comparison
 * keeps both trees with them. If the options ask for it, CompareContents then replaces states by
 * what the bytes say, and the folder counts are made again.
 */
#include "backup/compare.h"

#include <span>
#include <thread>
#include <tuple>
#include <utility>

#include "backup/backup_paths.h"
#include "backup/content_compare.h"

namespace backup {
namespace {

using platform::ScanEntry;
using platform::ScanKind;
using platform::ScannedTree;

// kNoEntry is tested first because it is no valid index into the entries.
bool IsFolder(const ScannedTree& tree, std::uint32_t entry) {
    return entry != kNoEntry && tree.entries[entry].kind == ScanKind::Folder;
}

// The states of two entries of one name, both read, neither a folder.
std::pair<CompareState, CompareState> StatesOf(const ScanEntry& left, const ScanEntry& right,
                                               TimeRule rule) {
    // Entries of two kinds are not measured against each other: each counts as alone on its side,
    // though they share one node.
    if (left.kind != right.kind) {
        return {CompareState::OnlyHere, CompareState::OnlyHere};
    }
    // An error on either side makes both unreadable, before any time or size is looked at.
    if (left.error != 0 || right.error != 0) {
        return {CompareState::Unreadable, CompareState::Unreadable};
    }
    switch (CompareTimes(left.modified, right.modified, rule)) {
        case TimeOrder::Newer:
            return {CompareState::NewerHere, CompareState::OlderHere};
        case TimeOrder::Older:
            return {CompareState::OlderHere, CompareState::NewerHere};
        case TimeOrder::Same:
            break;
    }
    // Size matters only once the times count as the same: a later file of another size is
    // NewerHere, not ContentDiffers.
    return left.size == right.size
               ? std::pair{CompareState::Identical, CompareState::Identical}
               : std::pair{CompareState::ContentDiffers, CompareState::ContentDiffers};
}

// Builds the nodes breadth first: each folder's names are paired when the folder is reached,
// and appended, so that every folder comes before its names.
class Builder {
public:
    Builder(const ScannedTree& left, const ScannedTree& right, TimeRule rule)
        : left_(left), right_(right), rule_(rule) {}

    // Starts from the pair of root entries, index 0 in both trees, and opens folders until none is
    // left. The nodes are moved out at the end, so a Builder serves for one call.
    std::vector<CompareNode> Build() {
        CompareNode root;
        root.left = 0;
        root.right = 0;
        const bool unread = left_.entries[0].error != 0 || right_.entries[0].error != 0;
        root.leftState = unread ? CompareState::Unreadable : CompareState::Identical;
        root.rightState = root.leftState;
        nodes_.push_back(root);
        // The size is read again on each round because Expand appends to the vector being walked;
        // nodes added now are expanded later in this same loop.
        for (std::size_t index = 0; index < nodes_.size(); ++index) {
            Expand(static_cast<std::uint32_t>(index));
        }
        return std::move(nodes_);
    }

private:
    // The entries of one side's folder, or none when the side has no folder there.
    std::span<const ScanEntry> EntriesOf(const ScannedTree& tree, std::uint32_t folder) const {
        if (!IsFolder(tree, folder)) {
            return {};
        }
        const ScanEntry& entry = tree.entries[folder];
        return std::span(tree.entries).subspan(entry.firstChild, entry.children);
    }

    void ListNames(const ScannedTree& tree, std::span<const ScanEntry> entries,
                   std::vector<std::string_view>& names) const {
        names.clear();
        for (const ScanEntry& entry : entries) {
            names.push_back(tree.NameOf(entry));
        }
    }

    // A name of one side alone: only here, unless the other side's folder could not be read,
    // or the folder holding it has no pair because the other side's could not be read.
    CompareState Alone(const CompareNode& folder, Side other) const {
        // Doubt is handed down level by level. If the right folder of a pair could not be read, a
        // left subfolder in it becomes Unreadable through the pair's right state; that subfolder
        // has no right entry, so the names in it take Unreadable from its own left state.
        const Side own = other == Side::Left ? Side::Right : Side::Left;
        const bool unknown = folder.EntryOn(other) == kNoEntry
                                 ? folder.StateOn(own) == CompareState::Unreadable
                                 : folder.StateOn(other) == CompareState::Unreadable;
        return unknown ? CompareState::Unreadable : CompareState::OnlyHere;
    }

    // Appends the nodes of one folder in a fixed order: the pairs, then the left side's unpaired
    // names, then the right side's. A node with a folder on one side only is expanded too, so the
    // entries in a one-sided folder get nodes of their own.
    void Expand(std::uint32_t index) {
        // A copy, not a reference: the appends below may move the vector's storage and would leave
        // a reference dangling.
        const CompareNode folder = nodes_[index];
        const bool leftFolder = IsFolder(left_, folder.left);
        const bool rightFolder = IsFolder(right_, folder.right);
        if (!leftFolder && !rightFolder) {
            return;
        }
        const std::span<const ScanEntry> left =
            EntriesOf(left_, leftFolder ? folder.left : kNoEntry);
        const std::span<const ScanEntry> right =
            EntriesOf(right_, rightFolder ? folder.right : kNoEntry);
        // PairNames answers with positions in the two name lists, and a folder's entries lie
        // contiguously in its tree, so adding firstChild gives the tree index: with firstChild 10,
        // position 2 is entry 12.
        const std::uint32_t leftBase = leftFolder ? left_.entries[folder.left].firstChild : 0;
        const std::uint32_t rightBase = rightFolder ? right_.entries[folder.right].firstChild : 0;
        // All nodes appended from here to the end of the call belong to this folder, which makes
        // its children one contiguous range.
        const auto first = static_cast<std::uint32_t>(nodes_.size());
        std::vector<char> leftPaired(left.size(), 0);
        std::vector<char> rightPaired(right.size(), 0);
        // With one side empty nothing can pair, and the flags stay 0, so AddAlone takes all the
        // names of the other side.
        if (!left.empty() && !right.empty()) {
            ListNames(left_, left, leftNames_);
            ListNames(right_, right, rightNames_);
            for (const NamePair& pair : PairNames(leftNames_, rightNames_)) {
                leftPaired[pair.first] = 1;
                rightPaired[pair.second] = 1;
                CompareNode node;
                node.left = leftBase + static_cast<std::uint32_t>(pair.first);
                node.right = rightBase + static_cast<std::uint32_t>(pair.second);
                node.match = pair.match;
                node.parent = index;
                SetPairStates(node);
                nodes_.push_back(node);
            }
        }
        AddAlone(index, Side::Left, leftBase, leftPaired, Alone(folder, Side::Right));
        AddAlone(index, Side::Right, rightBase, rightPaired, Alone(folder, Side::Left));
        // Written through the index, since `folder` is only a copy and the vector may have moved.
        nodes_[index].firstChild = first;
        nodes_[index].children = static_cast<std::uint32_t>(nodes_.size()) - first;
    }

    // The names of one side's folder that found no pair, entries `base` onwards.
    void AddAlone(std::uint32_t folder, Side side, std::uint32_t base,
                  const std::vector<char>& paired, CompareState state) {
        for (std::size_t i = 0; i < paired.size(); ++i) {
            if (paired[i]) {
                continue;
            }
            CompareNode node;
            (side == Side::Left ? node.left : node.right) = base + static_cast<std::uint32_t>(i);
            (side == Side::Left ? node.leftState : node.rightState) = state;
            node.parent = folder;
            nodes_.push_back(node);
        }
    }

    // Needs both entries set. A pair of readable folders is Identical here whatever it holds;
    // differences inside show up later in differingBelow.
    void SetPairStates(CompareNode& node) const {
        const ScanEntry& left = left_.entries[node.left];
        const ScanEntry& right = right_.entries[node.right];
        const bool leftFolder = left.kind == ScanKind::Folder;
        const bool rightFolder = right.kind == ScanKind::Folder;
        if (leftFolder && rightFolder) {
            const bool unread = left.error != 0 || right.error != 0;
            node.leftState = unread ? CompareState::Unreadable : CompareState::Identical;
            node.rightState = node.leftState;
            return;
        }
        // A folder facing another kind of entry: the node keeps both entries but is OnlyHere on
        // both sides, which is how Counts tells it from a real pair.
        if (leftFolder || rightFolder) {
            node.leftState = CompareState::OnlyHere;
            node.rightState = CompareState::OnlyHere;
            return;
        }
        std::tie(node.leftState, node.rightState) = StatesOf(left, right, rule_);
    }

    // Held by reference, so both trees must outlive the Builder and stay where they are during
    // Build.
    const ScannedTree& left_;
    const ScannedTree& right_;
    TimeRule rule_;
    std::vector<CompareNode> nodes_;
    // Refilled by ListNames for each folder with entries on both sides; clearing keeps their
    // capacity for the next one.
    std::vector<std::string_view> leftNames_;
    std::vector<std::string_view> rightNames_;
};

}  // namespace

// `nodes` must hold the root at index 0 and each folder before its names, as Builder makes them;
// the count made here and FolderAt depend on it.
Comparison::Comparison(SideTree left, SideTree right, std::vector<CompareNode> nodes,
                       const CompareOptions& options)
    : left_(std::move(left)),
      right_(std::move(right)),
      nodes_(std::move(nodes)),
      options_(options) {
    CountDifferences();
}

// Works out differingBelow from zero in one backward pass. For a folder found on the left alone
// with two files in it, each file adds 1 to the folder, and the folder then adds its 2 plus 1 for
// itself, so the root gets 3.
void Comparison::CountDifferences() {
    for (CompareNode& node : nodes_) {
        node.differingBelow = 0;
    }
    // Every node comes after its folder, so walking backwards adds each node to its folder
    // once its own count is complete.
    for (std::size_t index = nodes_.size(); index-- > 1;) {
        const CompareNode& node = nodes_[index];
        const bool differs = node.left == kNoEntry || node.right == kNoEntry ||
                             node.leftState != CompareState::Identical ||
                             node.rightState != CompareState::Identical;
        nodes_[node.parent].differingBelow += node.differingBelow + (differs ? 1 : 0);
    }
}

// The node indices must be valid, as they are not checked. The counts are redone once after the
// whole batch, because a single new state can alter every folder above its node.
void Comparison::ApplyStates(const std::vector<StateChange>& changes) {
    for (const StateChange& change : changes) {
        nodes_[change.node].leftState = change.left;
        nodes_[change.node].rightState = change.right;
    }
    CountDifferences();
}

std::string_view Comparison::NameOn(Side side, const CompareNode& node) const {
    const std::uint32_t entry = node.EntryOn(side);
    return entry == kNoEntry ? std::string_view() : Tree(side).NameOf(entry);
}

// Relies on a node having an entry on at least one side. Where the two names differ in form, the
// left one is given.
std::string_view Comparison::NameOf(const CompareNode& node) const {
    return node.left != kNoEntry ? NameOn(Side::Left, node) : NameOn(Side::Right, node);
}

// Walks down from the root one name at a time, searching each folder's children in turn. Names
// must match byte for byte, and a file of the right name does not count as a folder. The result
// points into nodes_, so it must not outlive the comparison.
const CompareNode* Comparison::FolderAt(Side side, std::string_view relative) const {
    const CompareNode* folder = &nodes_[0];
    const platform::ScannedTree& tree = Tree(side);
    for (const std::string_view part : NamesOf(relative)) {
        const CompareNode* found = nullptr;
        for (std::uint32_t i = 0; i < folder->children && found == nullptr; ++i) {
            const CompareNode& child = nodes_[folder->firstChild + i];
            const std::uint32_t entry = child.EntryOn(side);
            if (IsFolder(tree, entry) && tree.NameOf(entry) == part) {
                found = &child;
            }
        }
        if (found == nullptr) {
            return nullptr;
        }
        folder = found;
    }
    return folder;
}

std::string Comparison::RelativePath(Side side, const CompareNode& node) const {
    const std::uint32_t entry = node.EntryOn(side);
    return entry == kNoEntry ? std::string() : Tree(side).RelativePath(entry);
}

// Without an entry on `side` the relative path is "" and the result would be the compared folder
// itself, hence the need for one.
std::string Comparison::PathOn(Side side, const CompareNode& node) const {
    return JoinPath(RootPath(side), RelativePath(side, node));
}

CompareCounts Comparison::Counts() const {
    CompareCounts counts;
    // Starts at 1, so the pair of compared folders is not counted.
    for (std::size_t index = 1; index < nodes_.size(); ++index) {
        const CompareNode& node = nodes_[index];
        const bool leftFolder = IsFolder(left_.tree, node.left);
        const bool rightFolder = IsFolder(right_.tree, node.right);
        if (node.match == NameMatch::Form) {
            ++counts.otherForms;
        }
        // Pairs of one kind are counted once, from the left state alone: two identical files add 1
        // to `identical`, not 2. The OnlyHere test sends pairs of two kinds on to the loop below.
        if (node.left != kNoEntry && node.right != kNoEntry &&
            node.leftState != CompareState::OnlyHere) {
            // A pair of folders adds to no state count, even when it could not be read; the
            // entries in it are counted through their own nodes.
            if (leftFolder) {
                continue;
            }
            switch (node.leftState) {
                case CompareState::Identical:
                    ++counts.identical;
                    break;
                case CompareState::NewerHere:
                    ++counts.leftNewer;
                    break;
                case CompareState::OlderHere:
                    ++counts.rightNewer;
                    break;
                case CompareState::ContentDiffers:
                    ++counts.contentDiffers;
                    break;
                case CompareState::Unreadable:
                    ++counts.unreadable;
                    break;
                case CompareState::OnlyHere:  // counted below, side by side
                    break;
            }
            continue;
        }
        // Entries of one side alone, or of two kinds: each side's on its own.
        for (const Side side : {Side::Left, Side::Right}) {
            if (node.EntryOn(side) == kNoEntry) {
                continue;
            }
            const bool folder = side == Side::Left ? leftFolder : rightFolder;
            const bool left = side == Side::Left;
            if (node.StateOn(side) == CompareState::Unreadable) {
                // A one-sided folder in an unreadable state adds to no count at all, since
                // `unreadable` counts files.
                counts.unreadable += folder ? 0 : 1;
            } else if (folder) {
                ++(left ? counts.onlyLeftFolders : counts.onlyRightFolders);
            } else {
                ++(left ? counts.onlyLeft : counts.onlyRight);
            }
        }
    }
    return counts;
}

Comparison CompareTrees(Comparison::SideTree left, Comparison::SideTree right,
                        const CompareOptions& options) {
    // Must come before the moves below: Builder reads the trees by reference, while the finished
    // nodes hold only indices, which stay right after the trees have moved.
    std::vector<CompareNode> nodes = Builder(left.tree, right.tree, options.time).Build();
    return Comparison(std::move(left), std::move(right), std::move(nodes), options);
}

std::optional<Comparison> CompareFolders(const std::string& left, const std::string& right,
                                         const CompareOptions& options, Progress& progress) {
    const platform::ScanOptions scan{options.threads};
    // Both trees at once: each scan waits on the kernel for much of its time.
    std::optional<platform::ScannedTree> leftTree;
    // The left tree is read on a second thread while this one reads the right; both scans get the
    // same progress.scan.
    std::thread leftScan([&] { leftTree = platform::ScanTree(left, progress.scan, scan); });
    std::optional<platform::ScannedTree> rightTree = platform::ScanTree(right, progress.scan, scan);
    // The join comes before leftTree is read, as the thread writes to it, and before the returns
    // below, as destroying a thread that is still joinable ends the program.
    leftScan.join();
    if (!leftTree || !rightTree || progress.Stopped()) {
        return std::nullopt;
    }
    Comparison comparison =
        CompareTrees({left, std::move(*leftTree)}, {right, std::move(*rightTree)}, options);
    // False means the stop was raised while files were being read, so the half-checked result is
    // dropped as a whole.
    if (options.byContent && !CompareContents(comparison, progress)) {
        return std::nullopt;
    }
    return comparison;
}

}  // namespace backup
