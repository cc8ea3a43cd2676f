/*
 * Takes the marks of one folder's entries out of a compare into a list sorted by name, which Find
 * then searches by halves. When the compare has no such folder, the list stays empty and Find
 * gives nothing.
 */
#include "backup/folder_marks.h"

#include <algorithm>

namespace backup {
namespace {

RowMark MarkOf(const CompareNode& node, Side side) {
    return {node.StateOn(side), node.match == NameMatch::Form, node.differingBelow};
}

}  // namespace

FolderMarks::FolderMarks(const Comparison& comparison, Side side, std::string_view relative) {
    const CompareNode* folder = comparison.FolderAt(side, relative);
    if (folder == nullptr) {
        return;
    }
    covers_ = true;
    folder_ = MarkOf(*folder, side);
    marks_.reserve(folder->children);
    for (std::uint32_t i = 0; i < folder->children; ++i) {
        const CompareNode& node = comparison.Nodes()[folder->firstChild + i];
        // The children lie side by side from firstChild, and those without an entry on this side
        // have no row to mark.
        if (node.EntryOn(side) != kNoEntry) {
            marks_.emplace_back(comparison.NameOn(side, node), MarkOf(node, side));
        }
    }
    std::sort(marks_.begin(), marks_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
}

std::optional<RowMark> FolderMarks::Find(std::string_view name) const {
    const auto it =
        std::lower_bound(marks_.begin(), marks_.end(), name,
                         [](const auto& mark, std::string_view n) { return mark.first < n; });
    // lower_bound gives the first name not below the one sought, which may be another name.
    if (it == marks_.end() || it->first != name) {
        return std::nullopt;
    }
    return it->second;
}

}  // namespace backup
