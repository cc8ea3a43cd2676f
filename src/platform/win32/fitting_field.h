// Inside the Win32 toolkit layer: read-only fields that keep their whole text in sight, as the
// Linux fields do. A text that the field's font would cut is drawn in a narrower twin of that
// font: the same face condensed (Windows does not always have Arial Narrow), first as Arial
// Narrow is to Arial, more where the face is wider (Tahoma, the dialog font of older systems),
// down to a bound below which letters would run together. A text even that cuts stays cut.
#pragma once

#include <windows.h>

namespace platform::win32 {

// The twin's share of the face's width: first Liberation Sans Narrow's (and Arial Narrow's),
// the Linux side's narrow face; at the least the narrowest share still easy to read.
inline constexpr int kNarrowPercent = 82;
inline constexpr int kNarrowestPercent = 65;

// Makes `field` a fitting one, with its font as the program's choice.
void MakeFittingField(HWND field);
// The program chose `font` for the field; nothing for other controls.
void ChooseFieldFont(HWND field, HFONT font);
// Picks the font again after a change of the text or of the size; nothing for other controls.
void RefitField(HWND field);

}  // namespace platform::win32
