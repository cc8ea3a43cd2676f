#include "platform/filelist/row_order.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <numeric>

#include "platform/filelist.h"
#include "platform/filelist/type_cache.h"
#include "platform/qt/text.h"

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
    std::vector<int> typeRanks;  // the rank of each row's type name among all of them
};

// Type names are few: they are collated once, and rows then compare by the rank of theirs.
std::vector<int> TypeRanks(const std::vector<Row>& rows) {
    TypeCache& types = TypeCache::Shared();
    std::vector<QString> comments;
    comments.reserve(rows.size());
    QHash<QString, int> rankOf;
    for (const Row& row : rows) {
        comments.push_back(types.Comment(row.type, detail::ToQt(row.name)));
        rankOf.insert(comments.back(), 0);
    }
    QStringList distinct = rankOf.keys();
    std::sort(distinct.begin(), distinct.end(),
              [](const QString& a, const QString& b) { return NameCollator().compare(a, b) < 0; });
    for (int rank = 0; rank < distinct.size(); ++rank) {
        rankOf[distinct[rank]] = rank;
    }
    std::vector<int> ranks;
    ranks.reserve(rows.size());
    for (const QString& comment : comments) {
        ranks.push_back(rankOf.value(comment));
    }
    return ranks;
}

Keys MakeKeys(const std::vector<Row>& rows, int column) {
    Keys keys;
    keys.names.reserve(rows.size());
    for (const Row& row : rows) {
        keys.names.push_back(NameCollator().sortKey(detail::ToQt(row.name)));
    }
    if (column == kColumnType) {
        keys.typeRanks = TypeRanks(rows);
    }
    return keys;
}

int CompareColumn(const Row& a, const Row& b, std::size_t ia, std::size_t ib, const Keys& keys,
                  int column) {
    switch (column) {
        case kColumnSize:
            return Compare(a.size, b.size);
        case kColumnType:
            return Compare(keys.typeRanks[ia], keys.typeRanks[ib]);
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
        // Names that look alike once shown still differ in their bytes.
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
