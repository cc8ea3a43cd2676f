// How the system compares the letters of file names, for the file-name patterns: the one part
// of the pattern rules that each system answers with its own tables.
#pragma once

namespace platform::name_case {

// The upper-case form the system gives `character` when it compares names. Windows keeps one
// upper-case form per UTF-16 unit, so characters beyond the first plane keep their case.
char32_t Upper(char32_t character);

// Whether names may hold unpaired surrogates (Windows' UTF-16 names, carried as WTF-8), each of
// them one character; elsewhere their bytes are bytes that are not UTF-8.
extern const bool kSurrogatesAreCharacters;

}  // namespace platform::name_case
