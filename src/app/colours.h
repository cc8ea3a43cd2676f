// The program sets background colours only (and the About text's colour, and the names of the
// rows the compare marks); these are all of them.
#pragma once

#include "platform/types.h"

namespace colours {

inline constexpr platform::Rgb kActiveCaption{49, 193, 90};
inline constexpr platform::Rgb kInactiveCaption{191, 203, 215};
inline constexpr platform::Rgb kPathField{224, 230, 235};
inline constexpr platform::Rgb kAboutBackground{255, 255, 255};
inline constexpr platform::Rgb kAboutText{40, 56, 86};
inline constexpr platform::Rgb kLinkHover{238, 25, 30};

// The compare's marks: the colour of a row's name for each state but "identique", dark enough
// to read on white.
inline constexpr platform::Rgb kCompareNewer{0, 120, 40};
inline constexpr platform::Rgb kCompareOlder{176, 90, 0};
inline constexpr platform::Rgb kCompareOnlyHere{0, 70, 190};
inline constexpr platform::Rgb kCompareContentDiffers{190, 0, 30};
inline constexpr platform::Rgb kCompareUnreadable{110, 110, 110};
// A pair of folders, identical themselves, with entries below them that differ.
inline constexpr platform::Rgb kCompareDiffersInside{120, 40, 150};

}  // namespace colours
