// File-name wildcards as Windows' own folder listing reads them, for the places that list or
// walk folders by a pattern: the file list and the tree copy and delete.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

// A pattern and the names it is matched against are the file system's bytes (UTF-8 where they
// are valid). Only the pattern's '*' and '?' are wildcards; a '*' or '?' inside a name is an
// ordinary character. Letters compare without regard to case, one character at a time, as
// Windows compares names. "", "*" and "*.*" take every name. The rest follows the system's
// old 8.3 habits: "name.*" also takes "name", a trailing "*." takes only names without a dot,
// and '?' also matches nothing at a dot or at the end ("???.txt" takes "a.txt").
//
// Matching walks the name once, carrying every place in the pattern that is still possible,
// so its work is at most the name's length times the pattern's, whatever the pattern.
class NamePattern {
public:
    explicit NamePattern(std::string_view pattern);

    bool MatchesAll() const { return matchesAll_; }
    bool Matches(std::string_view name) const;

private:
    enum class Kind : std::uint8_t {
        Character,      // one character, compared without case
        AnyRun,         // '*': any characters, none included
        BeforeLastDot,  // a trailing "*.": any characters but the name's last dot
        OneOrNone,      // '?': one character, or none at a dot or at the end
        DotOrEnd,       // a '.' before '*' or '?': a dot, or nothing at the end
    };
    struct Step {
        Kind kind;
        char32_t character;
    };

    std::vector<Step> steps_;
    bool matchesAll_ = false;
};

// One-off match, for callers that test a single name.
bool MatchesPattern(std::string_view name, std::string_view pattern);

}  // namespace platform
