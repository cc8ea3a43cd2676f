// The compare of two folder trees, pair by pair: every entry of both sides gets a state, and
// every folder the number of entries below it that differ. Reading only; made on a worker
// (see LatestJob), then read by the lists and windows that show it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backup/compare_state.h"
#include "backup/progress.h"
#include "platform/tree_scan.h"

namespace backup {

enum class Side : std::uint8_t { Left, Right };

inline constexpr std::uint32_t kNoEntry = UINT32_MAX;

// One name of the compare: an entry on one side, or a pair of entries, one on each.
struct CompareNode {
    std::uint32_t left = kNoEntry;   // its entry in the left tree, or kNoEntry
    std::uint32_t right = kNoEntry;  // its entry in the right tree, or kNoEntry
    CompareState leftState = CompareState::OnlyHere;
    CompareState rightState = CompareState::OnlyHere;
    // How the two names paired: Form marks names that differ only by their Unicode form.
    NameMatch match = NameMatch::Exact;
    std::uint32_t parent = 0;
    // A folder's names below it (pairs, and entries of either side alone), contiguous.
    std::uint32_t firstChild = 0;
    std::uint32_t children = 0;
    // For a folder: the entries below it, at any depth, that are not identical (folders of one
    // side count, as does each entry in them). A pair of folders is itself identical: it is
    // marked by this count.
    std::uint64_t differingBelow = 0;

    std::uint32_t EntryOn(Side side) const { return side == Side::Left ? left : right; }
    CompareState StateOn(Side side) const { return side == Side::Left ? leftState : rightState; }
};

// Files (every entry but folders) by state, over the whole compare, from the left side's view:
// leftNewer is "plus récent ici" on the left and "plus ancien ici" on the right.
struct CompareCounts {
    std::uint64_t identical = 0;
    std::uint64_t leftNewer = 0;
    std::uint64_t rightNewer = 0;
    std::uint64_t contentDiffers = 0;
    std::uint64_t onlyLeft = 0;
    std::uint64_t onlyRight = 0;
    std::uint64_t unreadable = 0;
    // Folders found on one side only (their files are counted above too).
    std::uint64_t onlyLeftFolders = 0;
    std::uint64_t onlyRightFolders = 0;
    // Names that paired only in another Unicode form.
    std::uint64_t otherForms = 0;
};

class Comparison {
public:
    struct SideTree {
        std::string root;  // the compared folder's path, as given
        platform::ScannedTree tree;
    };
    Comparison(SideTree left, SideTree right, std::vector<CompareNode> nodes,
               const CompareOptions& options);

    const std::string& RootPath(Side side) const {
        return side == Side::Left ? left_.root : right_.root;
    }
    const platform::ScannedTree& Tree(Side side) const {
        return side == Side::Left ? left_.tree : right_.tree;
    }
    const CompareOptions& Options() const { return options_; }
    // Node 0 is the pair of compared folders; each folder's nodes come after it.
    const std::vector<CompareNode>& Nodes() const { return nodes_; }
    const CompareNode& Root() const { return nodes_[0]; }
    // The name of a node, as its side (the left one when it has both) names it.
    std::string_view NameOf(const CompareNode& node) const;
    std::string_view NameOn(Side side, const CompareNode& node) const;

    // The node of the folder at `relative` below the compared folder of `side` (names joined
    // by the system's separator; "" for the compared folder itself), or nullptr when that side
    // has no such folder in the compare.
    const CompareNode* FolderAt(Side side, std::string_view relative) const;

    // The node's path below the compared folders, as `side` names it.
    std::string RelativePath(Side side, const CompareNode& node) const;

    CompareCounts Counts() const;

    // The path of the node's entry on `side` (which must have one), root path included.
    std::string PathOn(Side side, const CompareNode& node) const;

    // New states of some nodes (the compare by content's findings); the folders' counts
    // follow.
    struct StateChange {
        std::uint32_t node = 0;
        CompareState left = CompareState::Identical;
        CompareState right = CompareState::Identical;
    };
    void ApplyStates(const std::vector<StateChange>& changes);

private:
    void CountDifferences();

    SideTree left_;
    SideTree right_;
    std::vector<CompareNode> nodes_;
    CompareOptions options_;
};

// Compares the trees below two folders. Nothing when `progress.stop` was raised.
std::optional<Comparison> CompareFolders(const std::string& left, const std::string& right,
                                         const CompareOptions& options, Progress& progress);

// The same on trees already read, by size and time only.
Comparison CompareTrees(Comparison::SideTree left, Comparison::SideTree right,
                        const CompareOptions& options);

}  // namespace backup
