// The texts of the Windows list's columns, as a French Windows shell writes them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/filelist/core/row.h"

namespace platform::filelist::win32 {

// A file's size in whole kilobytes, rounded up as the shell does ("0 Ko", "1 Ko", "1 234 Ko",
// the digits grouped as the French locale groups them).
std::wstring KiloSizeText(std::int64_t bytes);

// Local time of that moment (its own daylight saving), "dd/MM/yyyy HH:mm".
std::wstring ModifiedText(std::int64_t secondsSince1970);

// The text of `column` (kColumnName...kColumnModified) for the row: sizes for files only,
// dates for files and folders, the shell's type name for all but "..".
std::wstring CellText(const Row& row, int column);

}  // namespace platform::filelist::win32
