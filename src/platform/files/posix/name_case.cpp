/*
 * Maps one character to upper case: ASCII by arithmetic, others up to U+FFFF through GLib, and
 * anything above unchanged.
 */
#include "platform/files/name_case.h"

#include <glib.h>

namespace platform::name_case {

const bool kSurrogatesAreCharacters = false;

char32_t Upper(char32_t character) {
    if (character < 0x80) {
        return character >= U'a' && character <= U'z' ? character - (U'a' - U'A') : character;
    }
    return character <= 0xFFFF ? g_unichar_toupper(character) : character;
}

}  // namespace platform::name_case
