// What the search of a backup takes a typed text for, and how it compares names with it: both
// without case or accents, as a French reader expects (é = e = É, and œ, æ as oe, ae), the
// text a part of the name, or the program's wildcard pattern when it holds "*" or "?" (its
// characters compared in that form too).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files/name_pattern.h"

namespace backup {

// The form a name and a text are compared in: the system's Unicode tables without case or
// accents (platform::SearchForm), the French ligatures written out.
std::string SearchFolded(std::string_view text);

class SearchText {
public:
    explicit SearchText(std::string_view typed);

    bool Empty() const { return folded_.empty(); }
    bool IsPattern() const { return shape_ != Shape::Part; }
    // The typed text in SearchFolded form.
    const std::string& Folded() const { return folded_; }
    // A part every matching name holds, in SearchFolded form: the whole text, or for a pattern
    // its longest run without wildcards or dots. Empty when any name may match.
    const std::string& Needle() const { return needle_; }
    // Whether a name that holds the needle matches without more ado.
    bool NeedleSuffices() const { return shape_ == Shape::Part || shape_ == Shape::AnyAround; }

    // Whether the name, in SearchFolded form, matches.
    bool Matches(std::string_view foldedName) const;
    // Whether every name that matches `narrower` matches this too, so that a search for
    // `narrower` needs to look only at what this one found.
    bool Covers(const SearchText& narrower) const;

private:
    // Patterns of "*" alone around one run of characters (none of them "?", none a dot just
    // before a "*") say no more than where the run lies, by the pattern's own rules: the name
    // holds it, begins or ends with it.
    enum class Shape : std::uint8_t { Part, AnyAround, Beginning, End, Pattern };

    std::string folded_;
    std::string needle_;
    Shape shape_ = Shape::Part;
    platform::NamePattern pattern_;
};

}  // namespace backup
