// Small value types shared by the toolkit layer and the program.
#pragma once

#include <climits>

namespace platform {

// A colour as red, green, blue, each 0 to 255.
struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// A decoded picture; 0 is "no picture" (a failed decode).
using ImageHandle = int;
// A font made by CreateFontHandle; 0 is the default font.
using FontHandle = int;

// Geometry value that leaves the control's current value as it is.
inline constexpr int kUnchanged = INT_MIN;

struct Geometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Geometry&, const Geometry&) = default;
};

}  // namespace platform
