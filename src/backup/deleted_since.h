// "Supprimés depuis": the files a backup holds that the live folder it was compared with no
// longer has, at any depth (inside folders it no longer has too).
#pragma once

#include <cstdint>
#include <vector>

#include "backup/compare.h"
#include "backup/search_text.h"

namespace backup {

// The compare's nodes of the files on `backupSide` only ("seulement ici" there, folders left
// out), in the compare's order; with `text`, only those whose names match it.
std::vector<std::uint32_t> DeletedSince(const Comparison& comparison, Side backupSide);
std::vector<std::uint32_t> DeletedSince(const Comparison& comparison, Side backupSide,
                                        const SearchText& text);

}  // namespace backup
