/*
 * Builds the text of a list cell from a row: CellText chooses by column and passes sizes and dates
 * to two formatters built on the Windows locale and time functions. When Windows cannot format a
 * value, a size falls back to ungrouped digits and a date to an empty text.
 */
#include "platform/filelist/win32/column_texts_win32.h"

#include <windows.h>

#include <cwchar>

#include "platform/filelist.h"
#include "platform/filelist/shown_name.h"
#include "platform/filelist/win32/shell_types_win32.h"
#include "platform/files/wtf8.h"

namespace platform::filelist::win32 {
namespace {

constexpr wchar_t kFrench[] = L"fr-FR";
constexpr std::int64_t kKilo = 1024;
constexpr wchar_t kKiloUnit[] = L" Ko";
// FILETIME counts 100-nanosecond steps since 1601.
constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kSecondsFrom1601To1970 = 11'644'473'600;

std::wstring GroupedDigits(std::int64_t value) {
    const std::wstring digits = std::to_wstring(value);
    wchar_t thousands[8] = L" ";
    GetLocaleInfoEx(kFrench, LOCALE_STHOUSAND, thousands, 8);
    wchar_t decimal[] = L",";
    NUMBERFMTW format{};
    // NumDigits stays zero, so no decimals are written, though the format still needs a decimal
    // separator. Groups of three turn 1234567 into 1 234 567.
    format.LeadingZero = 1;
    format.Grouping = 3;
    format.lpDecimalSep = decimal;
    format.lpThousandSep = thousands;
    format.NegativeOrder = 1;
    wchar_t text[64];
    if (GetNumberFormatEx(kFrench, 0, digits.c_str(), &format, text, 64) == 0) {
        return digits;
    }
    return text;
}

}  // namespace

std::wstring KiloSizeText(std::int64_t bytes) {
    // Rounds up without adding to the size, which could overflow: 1024 gives 1, 1025 gives 2. Zero
    // and negative sizes give 0.
    const std::int64_t kilos = bytes <= 0 ? 0 : (bytes - 1) / kKilo + 1;
    return GroupedDigits(kilos) + kKiloUnit;
}

std::wstring ModifiedText(std::int64_t secondsSince1970) {
    // Second 0 becomes 116444736000000000 ticks; FILETIME takes them as two 32-bit halves.
    const auto ticks =
        static_cast<ULONGLONG>((secondsSince1970 + kSecondsFrom1601To1970) * kTicksPerSecond);
    const FILETIME time{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    SYSTEMTIME universal{};
    SYSTEMTIME local{};
    // This conversion applies the daylight saving of the date itself, where
    // FileTimeToLocalFileTime would apply today's and show winter files an hour off in summer.
    if (!FileTimeToSystemTime(&time, &universal) ||
        !SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local)) {
        return {};
    }
    wchar_t text[32];
    std::swprintf(text, 32, L"%02u/%02u/%04u %02u:%02u", local.wDay, local.wMonth, local.wYear,
                  local.wHour, local.wMinute);
    return text;
}

std::wstring CellText(const Row& row, int column) {
    switch (column) {
        case kColumnName:
            return wtf8::ToWide(ShownName(row.name));
        case kColumnSize:
            return row.kind == RowKind::File ? KiloSizeText(row.size) : std::wstring();
        case kColumnType:
            return row.kind == RowKind::Parent ? std::wstring()
                                               : ShellTypes::Shared().TypeName(row.type, row.name);
        case kColumnModified:
            return row.kind == RowKind::File || row.kind == RowKind::Folder
                       ? ModifiedText(row.modified)
                       : std::wstring();
        default:
            return {};
    }
}

}  // namespace platform::filelist::win32
