/*
 * Sorts row numbers instead of rows. A collation key per name, and a rank per row when sorting by
 * type, are worked out beforehand so that the many comparisons of the sort stay cheap. The
 * comparison goes by group, chosen column, name key and finally the name's bytes. Reordered then
 * moves the rows into the resulting order and leaves the source rows emptied.
 */
#include "platform/filelist/win32/row_order_win32.h"

#include <windows.h>

#include <algorithm>
#include <numeric>
#include <unordered_map>

#include "platform/filelist.h"
#include "platform/filelist/win32/shell_types_win32.h"
#include "platform/files/wtf8.h"

namespace platform::filelist::win32 {
namespace {

constexpr wchar_t kFrench[] = L"fr-FR";
// Punctuation sorts as the characters it is, as in the Linux list, rather than being skipped
// as the system's word sort does.
constexpr DWORD kNameCollation = NORM_IGNORECASE | SORT_STRINGSORT;

// Bytes that compare as the collation orders the names.
std::string SortKey(const std::wstring& name) {
    const int length = static_cast<int>(name.size());
    // The first call only asks for the size, which for a sort key counts bytes although the buffer
    // parameter is a wide pointer. A result of 0 leaves the key empty, and an empty key sorts
    // before the others.
    const int size = LCMapStringEx(kFrench, LCMAP_SORTKEY | kNameCollation, name.data(), length,
                                   nullptr, 0, nullptr, nullptr, 0);
    std::string key(static_cast<std::size_t>(std::max(0, size)), '\0');
    if (size > 0) {
        LCMapStringEx(kFrench, LCMAP_SORTKEY | kNameCollation, name.data(), length,
                      reinterpret_cast<LPWSTR>(key.data()), size, nullptr, nullptr, 0);
    }
    return key;
}

// Type names are few: they are collated once, and rows then compare by the rank of theirs.
std::vector<int> TypeRanks(const std::vector<Row>& rows) {
    ShellTypes& types = ShellTypes::Shared();
    std::vector<std::wstring> names;
    names.reserve(rows.size());
    std::unordered_map<std::wstring, int> rankOf;
    for (const Row& row : rows) {
        names.push_back(row.kind == RowKind::Parent ? std::wstring()
                                                    : types.TypeName(row.type, row.name));
        // A name already present is left alone, so the map ends with one entry per distinct type
        // name; the 0 is replaced once the names are sorted.
        rankOf.emplace(names.back(), 0);
    }
    std::vector<std::wstring> distinct;
    distinct.reserve(rankOf.size());
    for (const auto& [name, rank] : rankOf) {
        distinct.push_back(name);
    }
    std::sort(distinct.begin(), distinct.end(), [](const std::wstring& a, const std::wstring& b) {
        return CompareStringEx(kFrench, kNameCollation, a.data(), static_cast<int>(a.size()),
                               b.data(), static_cast<int>(b.size()), nullptr, nullptr,
                               0) == CSTR_LESS_THAN;
    });
    for (std::size_t rank = 0; rank < distinct.size(); ++rank) {
        // With the types "Dossier", "Document texte", "Dossier", the sorted names get the ranks 1
        // for "Dossier" and 0 for "Document texte", and the rows get 1, 0, 1.
        rankOf[distinct[rank]] = static_cast<int>(rank);
    }
    std::vector<int> ranks;
    ranks.reserve(rows.size());
    for (const std::wstring& name : names) {
        ranks.push_back(rankOf[name]);
    }
    return ranks;
}

template <typename T>
int Compare(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

std::vector<std::uint32_t> SortedIndices(const std::vector<Row>& rows, SortOrder order) {
    std::vector<std::string> keys;
    keys.reserve(rows.size());
    for (const Row& row : rows) {
        keys.push_back(SortKey(wtf8::ToWide(row.name)));
    }
    const std::vector<int> ranks =
        order.column == kColumnType ? TypeRanks(rows) : std::vector<int>();
    // Sorting by another column, such as the name, makes every value 0, so the name keys decide.
    // The ranks are filled only for the type column, the one case that reads them.
    const auto value = [&](std::size_t i) -> std::int64_t {
        switch (order.column) {
            case kColumnSize:
                return rows[i].size;
            case kColumnType:
                return ranks[i];
            case kColumnModified:
                return rows[i].modified;
            default:
                return 0;
        }
    };
    std::vector<std::uint32_t> index(rows.size());
    std::iota(index.begin(), index.end(), std::uint32_t{0});
    std::sort(index.begin(), index.end(), [&](std::uint32_t ia, std::uint32_t ib) {
        // Decided before the direction is looked at, so a descending sort turns the order around
        // within a group only.
        if (const int group = int{GroupOf(rows[ia])} - int{GroupOf(rows[ib])}; group != 0) {
            return group < 0;
        }
        int result = Compare(value(ia), value(ib));
        if (result == 0) {
            result = keys[ia].compare(keys[ib]);
        }
        // Names that collate alike still differ in their units.
        if (result == 0) {
            result = rows[ia].name.compare(rows[ib].name);
        }
        // Descending tests for greater instead of negating the ascending answer: that would call
        // equal rows smaller than each other and break the strict order std::sort relies on.
        return order.descending ? result > 0 : result < 0;
    });
    return index;
}

}  // namespace platform::filelist::win32

namespace platform::filelist {

// The shared declaration's Windows side: one thread moves the rows.
std::vector<Row> Reordered(std::vector<Row>& rows, const std::vector<std::uint32_t>& indices) {
    std::vector<Row> sorted;
    sorted.reserve(indices.size());
    for (std::uint32_t i : indices) {
        // An index may occur only once, as a second use would find a row already moved out.
        sorted.push_back(std::move(rows[i]));
    }
    return sorted;
}

}  // namespace platform::filelist
