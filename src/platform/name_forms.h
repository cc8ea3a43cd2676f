// Unicode forms of file names, from the system's own tables: the composed form under which the
// backup tools pair names that two systems wrote differently (a name written on a Mac comes
// decomposed, the same name typed on Windows or Linux composed), and the form without case or
// accents under which a search finds a name as a French reader expects (é = e = É).
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Whether the system takes two names that differ only by case for the same file (Windows).
extern const bool kNamesIgnoreCase;

// The name in Unicode's composed form (NFC). A name that is not valid UTF-8 (bytes on Linux, an
// unpaired surrogate on Windows) comes back unchanged, as does a name in that form already; an
// ASCII name costs one pass over its bytes.
std::string ComposedForm(std::string_view name);

// The name as the system compares names: where names ignore case, every letter in the
// upper-case form the system's own comparison gives it (one form per UTF-16 unit, so characters
// beyond the first plane keep their case); elsewhere the name as it is.
std::string CaseKey(std::string_view name);

// The text decomposed (NFD), its combining marks (accents) left out and every letter in lower
// case, so that "Été", "ete" and "ÉTÉ" give the same text. A text that is not valid UTF-8 comes
// back with only its ASCII letters in lower case.
std::string SearchForm(std::string_view text);

}  // namespace platform
