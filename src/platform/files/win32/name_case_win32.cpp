#include <windows.h>

#include "platform/files/name_case.h"

namespace platform::name_case {

const bool kSurrogatesAreCharacters = true;

char32_t Upper(char32_t character) {
    if (character < 0x80) {
        return character >= U'a' && character <= U'z' ? character - (U'a' - U'A') : character;
    }
    if (character > 0xFFFF) {
        return character;
    }
    // The invariant table, as the file system's own comparison of names uses no locale.
    wchar_t unit = static_cast<wchar_t>(character);
    wchar_t upper = unit;
    if (LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, &unit, 1, &upper, 1, nullptr, nullptr,
                      0) != 1) {
        return character;
    }
    return upper;
}

}  // namespace platform::name_case
