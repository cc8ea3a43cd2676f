/*
 * Rewrites names into comparable forms: composed (NFC), unchanged, or lower-cased with accents
 * dropped. ASCII text skips GLib, and text that is not UTF-8 falls back to its own bytes instead
 * of failing.
 */
#include "platform/name_forms.h"
#include "platform/files/ascii_text.h"

#include <glib.h>

#include <memory>

namespace platform {
namespace {

struct GFreeDeleter {
    void operator()(gchar* text) const { g_free(text); }
};
using GText = std::unique_ptr<gchar, GFreeDeleter>;

// GLib's normaliser, or nothing when the text is not UTF-8 (it then answers NULL).
GText Normalized(std::string_view text, GNormalizeMode mode) {
    return GText(g_utf8_normalize(text.data(), static_cast<gssize>(text.size()), mode));
}

}  // namespace

// Agrees with CaseKey, which keeps case: "A" and "a" stay two names.
const bool kNamesIgnoreCase = false;

std::string ComposedForm(std::string_view name) {
    if (IsAscii(name)) {
        return std::string(name);
    }
    const GText composed = Normalized(name, G_NORMALIZE_NFC);
    return composed ? std::string(composed.get()) : std::string(name);
}

std::string CaseKey(std::string_view name) {
    return std::string(name);
}

std::string SearchForm(std::string_view text) {
    if (IsAscii(text)) {
        return AsciiLower(text);
    }
    const GText decomposed = Normalized(text, G_NORMALIZE_NFD);
    if (!decomposed) {
        return AsciiLower(text);
    }
    std::string folded;
    folded.reserve(text.size());
    for (const gchar* p = decomposed.get(); *p != '\0'; p = g_utf8_next_char(p)) {
        const gunichar c = g_utf8_get_char(p);
        // NFD has split "É" into "E" and a combining accent; without the accent, lower-casing
        // leaves "e".
        if (g_unichar_type(c) == G_UNICODE_NON_SPACING_MARK) {
            continue;
        }
        // g_unichar_to_utf8 writes up to six bytes and no terminator, so its returned length
        // bounds the append.
        gchar bytes[6];
        folded.append(bytes,
                      static_cast<std::size_t>(g_unichar_to_utf8(g_unichar_tolower(c), bytes)));
    }
    return folded;
}

}  // namespace platform
