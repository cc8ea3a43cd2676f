// What sorting rows needs, shared by the sort of a list's rows and by the sort of a folder
// while it is read: one entry per row, compared without reading the row most of the time,
// and sorted runs of entries merged on several threads.
#pragma once

#include <QCollator>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/filelist/row.h"
#include "platform/filelist/row_order.h"

namespace platform::filelist {

// A row's place in the sort. What it points to (the row, or whatever holds the row while a
// folder is read, and its name's collation key) stays where it is until the sort is done.
struct SortEntry {
    std::int64_t value = 0;     // the sort column's value; 0 when sorting by name
    std::uint64_t prefix = 0;   // the key's first bytes, which tell most names apart
    const char* key = nullptr;  // the name's collation key (NameKeys)
    const void* item = nullptr;
    std::uint8_t group = 0;  // "..", then folders and drives, then files
};

// The name's bytes of an entry's item, for the rare names that collate alike.
using NameOfItem = std::string_view (*)(const void* item);

// The collator of type names; one per thread: a collator is not to be shared between threads.
QCollator FrenchCollator();

// Type names are few: they are collated once, and rows then compare by the rank of theirs.
// Types past the cache's capacity are named row by row.
class TypeRanks {
public:
    void Note(const Row& row, std::string_view name);
    // Once every row was noted.
    void Rank();
    int Of(const Row& row) const;

private:
    std::vector<char> seen_;
    std::vector<int> ofType_;
    std::unordered_map<const Row*, int> ofRow_;
    std::unordered_map<const Row*, std::string_view> nameOfRow_;
};

// The entry of `row`, held by `item`; `ranks` only for the type column.
SortEntry EntryOf(const Row& row, const char* key, const void* item, int column,
                  const TypeRanks* ranks);

// ".." first, then folders, then files whatever the direction; inside a group by the column,
// then by name as collated, then by the name's bytes.
class Before {
public:
    Before(bool descending, NameOfItem nameOf) : descending_(descending), nameOf_(nameOf) {}
    bool operator()(const SortEntry& a, const SortEntry& b) const;

private:
    bool descending_;
    NameOfItem nameOf_;
};

// Merges the sorted runs of `entries` that start at `bounds` (the last bound is the end)
// pairwise until one is left, each round on `parts` threads.
void MergeSortedRuns(std::vector<SortEntry>& entries, std::vector<std::size_t> bounds, int parts,
                     const Before& before);

}  // namespace platform::filelist
