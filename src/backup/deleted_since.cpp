/*
 * Picks out of a compare the files that one side alone holds, in a single pass over its flat list
 * of nodes; a search text then narrows that list by name without changing its order.
 */
#include "backup/deleted_since.h"

namespace backup {

std::vector<std::uint32_t> DeletedSince(const Comparison& comparison, Side backupSide) {
    std::vector<std::uint32_t> files;
    const platform::ScannedTree& tree = comparison.Tree(backupSide);
    const std::vector<CompareNode>& nodes = comparison.Nodes();
    for (std::uint32_t index = 1; index < nodes.size(); ++index) {
        const CompareNode& node = nodes[index];
        const std::uint32_t entry = node.EntryOn(backupSide);
        // The entry is tested first because it then indexes the tree's entries. Whatever is not a
        // folder counts as a file here.
        if (entry != kNoEntry && node.StateOn(backupSide) == CompareState::OnlyHere &&
            tree.entries[entry].kind != platform::ScanKind::Folder) {
            files.push_back(index);
        }
    }
    return files;
}

std::vector<std::uint32_t> DeletedSince(const Comparison& comparison, Side backupSide,
                                        const SearchText& text) {
    std::vector<std::uint32_t> files = DeletedSince(comparison, backupSide);
    if (text.Empty()) {
        return files;
    }
    std::erase_if(files, [&](std::uint32_t index) {
        return !text.Matches(
            SearchFolded(comparison.NameOn(backupSide, comparison.Nodes()[index])));
    });
    return files;
}

}  // namespace backup
