#include "platform/filelist/row_order.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <numeric>

#include "platform/filelist.h"
#include "platform/filelist/type_cache.h"

namespace platform::filelist {
namespace {

int GroupOf(const Row& row) {
    switch (row.kind) {
        case RowKind::Parent:
            return 0;
        case RowKind::Folder:
        case RowKind::Drive:
            return 1;
        case RowKind::File:
            break;
    }
    return 2;
}

const QCollator& NameCollator() {
    static const QCollator collator = [] {
        QCollator c{QLocale(QLocale::French, QLocale::France)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

template <typename T>
int Compare(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Sort keys are made once per row: comparing them is a memcmp, where collating the names
// themselves would cost far more on each of the n log n comparisons.
struct Keys {
    std::vector<QCollatorSortKey> names;
    std::vector<QString> types;
};

Keys MakeKeys(const std::vector<Row>& rows, int column) {
    Keys keys;
    keys.names.reserve(rows.size());
    for (const Row& row : rows) {
        keys.names.push_back(NameCollator().sortKey(row.name));
    }
    if (column == kColumnType) {
        TypeCache& types = TypeCache::Shared();
        keys.types.reserve(rows.size());
        for (const Row& row : rows) {
            keys.types.push_back(types.Comment(row.type, row.name));
        }
    }
    return keys;
}

int CompareColumn(const Row& a, const Row& b, std::size_t ia, std::size_t ib, const Keys& keys,
                  int column) {
    switch (column) {
        case kColumnSize:
            return Compare(a.size, b.size);
        case kColumnType:
            return NameCollator().compare(keys.types[ia], keys.types[ib]);
        case kColumnModified:
            return Compare(a.modified, b.modified);
        default:
            return 0;
    }
}

}  // namespace

void SortRows(std::vector<Row>& rows, SortOrder order) {
    const Keys keys = MakeKeys(rows, order.column);
    std::vector<std::size_t> index(rows.size());
    std::iota(index.begin(), index.end(), std::size_t{0});
    std::sort(index.begin(), index.end(), [&](std::size_t ia, std::size_t ib) {
        const Row& a = rows[ia];
        const Row& b = rows[ib];
        if (const int group = GroupOf(a) - GroupOf(b); group != 0) {
            return group < 0;
        }
        int result = CompareColumn(a, b, ia, ib, keys, order.column);
        if (result == 0) {
            result = keys.names[ia].compare(keys.names[ib]);
        }
        if (result == 0) {
            result = a.name.compare(b.name);
        }
        return order.descending ? result > 0 : result < 0;
    });
    std::vector<Row> sorted;
    sorted.reserve(rows.size());
    for (std::size_t i : index) {
        sorted.push_back(std::move(rows[i]));
    }
    rows = std::move(sorted);
}

}  // namespace platform::filelist
