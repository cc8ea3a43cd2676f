// The columns of a list (kColumnName...kColumnModified in platform/filelist.h) on both systems.
#pragma once

#include <array>

namespace platform::filelist {

inline constexpr int kColumnCount = 4;
// The columns' titles, as the shell names them.
inline constexpr std::array<const char*, kColumnCount> kColumnTitles = {"Nom", "Taille", "Type",
                                                                        "Modifié le"};
// Their widths in a new list.
inline constexpr std::array<int, kColumnCount> kColumnStartWidths = {150, 80, 80, 80};

}  // namespace platform::filelist
