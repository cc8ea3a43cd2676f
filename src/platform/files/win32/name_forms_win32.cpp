#include <windows.h>

#include <vector>

#include "platform/files/ascii_text.h"
#include "platform/files/wtf8.h"
#include "platform/name_forms.h"

namespace platform {
namespace {

// The system's normaliser, or false when the text holds what it refuses (an unpaired
// surrogate): the caller then keeps the text as it is.
bool Normalize(NORM_FORM form, const std::wstring& text, std::wstring& out) {
    // The system's own estimate first, then its answer when the estimate was short.
    int size = NormalizeString(form, text.data(), static_cast<int>(text.size()), nullptr, 0);
    for (int attempt = 0; attempt < 3 && size > 0; ++attempt) {
        out.resize(static_cast<std::size_t>(size));
        const int written =
            NormalizeString(form, text.data(), static_cast<int>(text.size()), out.data(), size);
        if (written > 0) {
            out.resize(static_cast<std::size_t>(written));
            return true;
        }
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
            return false;
        }
        size = -written;
    }
    return text.empty();
}

// The invariant table's upper or lower case, unit by unit, as the file system compares names
// (and as name_case::Upper reads it). The same length comes back.
std::wstring Mapped(DWORD flags, const std::wstring& text) {
    std::wstring mapped(text.size(), L'\0');
    if (text.empty() ||
        LCMapStringEx(LOCALE_NAME_INVARIANT, flags, text.data(), static_cast<int>(text.size()),
                      mapped.data(), static_cast<int>(mapped.size()), nullptr, nullptr,
                      0) != static_cast<int>(text.size())) {
        return text;
    }
    return mapped;
}

}  // namespace

const bool kNamesIgnoreCase = true;

std::string ComposedForm(std::string_view name) {
    if (IsAscii(name) || !wtf8::IsWtf8(name)) {
        return std::string(name);
    }
    const std::wstring wide = wtf8::ToWide(name);
    std::wstring composed;
    return Normalize(NormalizationC, wide, composed) ? wtf8::FromWide(composed) : std::string(name);
}

std::string CaseKey(std::string_view name) {
    std::string key(name);
    if (IsAscii(name)) {
        for (char& c : key) {
            if (c >= 'a' && c <= 'z') {
                c = static_cast<char>(c - 'a' + 'A');
            }
        }
        return key;
    }
    // The invariant table, unit by unit, as name_case::Upper and the file system compare.
    return wtf8::FromWide(Mapped(LCMAP_UPPERCASE, wtf8::ToWide(name)));
}

std::string SearchForm(std::string_view text) {
    if (IsAscii(text) || !wtf8::IsWtf8(text)) {
        return AsciiLower(text);
    }
    std::wstring decomposed;
    if (!Normalize(NormalizationD, wtf8::ToWide(text), decomposed)) {
        return AsciiLower(text);
    }
    // Combining marks by the system's character types, then the invariant lower case, which
    // maps each unit on its own as the file system's table does.
    std::vector<WORD> types(decomposed.size());
    GetStringTypeW(CT_CTYPE3, decomposed.data(), static_cast<int>(decomposed.size()), types.data());
    std::wstring kept;
    kept.reserve(decomposed.size());
    for (std::size_t i = 0; i < decomposed.size(); ++i) {
        if ((types[i] & C3_NONSPACING) == 0) {
            kept.push_back(decomposed[i]);
        }
    }
    return wtf8::FromWide(Mapped(LCMAP_LOWERCASE, kept));
}

}  // namespace platform
