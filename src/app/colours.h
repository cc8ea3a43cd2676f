// The program sets background colours only (and the About text's colour); these are all of them.
#pragma once

#include "platform/types.h"

namespace colours {

inline constexpr platform::Rgb kActiveCaption{49, 193, 90};
inline constexpr platform::Rgb kInactiveCaption{191, 203, 215};
inline constexpr platform::Rgb kPathField{224, 230, 235};
inline constexpr platform::Rgb kAboutBackground{255, 255, 255};
inline constexpr platform::Rgb kAboutText{40, 56, 86};
inline constexpr platform::Rgb kLinkHover{238, 25, 30};

}  // namespace colours
