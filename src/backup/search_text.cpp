#include "backup/search_text.h"

#include "platform/name_forms.h"

namespace backup {
namespace {

// French writes these letters as ligatures or not; a search finds both ways.
struct Ligature {
    std::string_view letter;
    std::string_view written;
};
constexpr Ligature kLigatures[] = {{"\xC5\x93", "oe"}, {"\xC3\xA6", "ae"}};

bool HasWildcard(std::string_view text) {
    return text.find_first_of("*?") != std::string_view::npos;
}

// The longest run without wildcards or dots: a dot next to a wildcard may match the name's end.
std::string LongestRun(std::string_view folded) {
    std::string_view longest;
    std::size_t start = 0;
    for (std::size_t at = 0; at <= folded.size(); ++at) {
        if (at == folded.size() || folded[at] == '*' || folded[at] == '?' || folded[at] == '.') {
            if (at - start > longest.size()) {
                longest = folded.substr(start, at - start);
            }
            start = at + 1;
        }
    }
    return std::string(longest);
}

// A run the pattern's rules take character by character: no wildcard in it, and no dot at its
// end, where a "*" after it would make the dot optional.
bool IsPlainRun(std::string_view run) {
    return !run.empty() && !HasWildcard(run) && run.back() != '.';
}

}  // namespace

std::string SearchFolded(std::string_view text) {
    std::string folded = platform::SearchForm(text);
    for (const Ligature& ligature : kLigatures) {
        for (std::size_t at = folded.find(ligature.letter); at != std::string::npos;
             at = folded.find(ligature.letter, at + ligature.written.size())) {
            folded.replace(at, ligature.letter.size(), ligature.written);
        }
    }
    return folded;
}

SearchText::SearchText(std::string_view typed)
    : folded_(SearchFolded(typed)),
      pattern_(HasWildcard(folded_) ? std::string_view(folded_) : std::string_view()) {
    const std::string_view text = folded_;
    if (!HasWildcard(text)) {
        shape_ = Shape::Part;
        needle_ = folded_;
        return;
    }
    const bool starAtStart = text.front() == '*';
    const bool starAtEnd = text.size() > 1 && text.back() == '*';
    const std::string_view run =
        text.substr(starAtStart ? 1 : 0, text.size() - (starAtStart ? 1 : 0) - (starAtEnd ? 1 : 0));
    // "*.txt" ends with ".txt"; but in "rapport.*" the dot may match the name's end, and "*."
    // takes the names without a dot.
    if (starAtStart && starAtEnd && IsPlainRun(run)) {
        shape_ = Shape::AnyAround;
        needle_ = std::string(run);
    } else if (!starAtStart && starAtEnd && IsPlainRun(run)) {
        shape_ = Shape::Beginning;
        needle_ = std::string(run);
    } else if (starAtStart && !starAtEnd && !run.empty() && !HasWildcard(run) && run != ".") {
        shape_ = Shape::End;
        needle_ = std::string(run);
    } else {
        shape_ = Shape::Pattern;
        needle_ = LongestRun(text);
    }
}

bool SearchText::Matches(std::string_view foldedName) const {
    switch (shape_) {
        case Shape::Part:
        case Shape::AnyAround:
            return !needle_.empty() && foldedName.find(needle_) != std::string_view::npos;
        case Shape::Beginning:
            return foldedName.starts_with(needle_);
        case Shape::End:
            return foldedName.ends_with(needle_);
        case Shape::Pattern:
            break;
    }
    return (needle_.empty() || foldedName.find(needle_) != std::string_view::npos) &&
           pattern_.Matches(foldedName);
}

bool SearchText::Covers(const SearchText& narrower) const {
    const auto holdsRun = [](Shape shape) {
        return shape == Shape::Part || shape == Shape::AnyAround;
    };
    return !Empty() && holdsRun(shape_) && holdsRun(narrower.shape_) &&
           narrower.needle_.find(needle_) != std::string::npos;
}

}  // namespace backup
