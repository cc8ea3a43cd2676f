/*
 * Compares two row lists in order first, and only when they differ looks each shown row up by name
 * among the fresh ones.
 */
#include "platform/filelist/core/row_changes.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace platform::filelist {
namespace {

// The type index is not compared, so a difference there alone counts as no change.
bool SameRow(const Row& a, const Row& b) {
    return a.kind == b.kind && a.size == b.size && a.modified == b.modified && a.name == b.name;
}

}  // namespace

RowChanges CompareRows(const std::vector<Row>& shown, const std::vector<Row>& fresh) {
    RowChanges changes;
    // With both ends given, lists of different lengths are unequal.
    if (std::equal(shown.begin(), shown.end(), fresh.begin(), fresh.end(), SameRow)) {
        return changes;
    }
    changes.same = false;
    // Names are unique as bytes, so they tell which row became which.
    std::unordered_map<std::string_view, int> rowOfName;
    rowOfName.reserve(fresh.size());
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        rowOfName.emplace(fresh[i].name, static_cast<int>(i));
    }
    changes.rowNow.reserve(shown.size());
    // Shown a, b, c against fresh a, c gives 0, -1, 1.
    for (const Row& row : shown) {
        const auto found = rowOfName.find(row.name);
        changes.rowNow.push_back(found == rowOfName.end() ? -1 : found->second);
    }
    return changes;
}

}  // namespace platform::filelist
