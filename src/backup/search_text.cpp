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

std::string NeedleOf(std::string_view folded, bool pattern) {
    if (!pattern) {
        return std::string(folded);
    }
    std::string_view longest;
    std::size_t start = 0;
    for (std::size_t at = 0; at <= folded.size(); ++at) {
        // A dot next to a wildcard may match the name's end: runs stop at dots too.
        if (at == folded.size() || folded[at] == '*' || folded[at] == '?' || folded[at] == '.') {
            if (at - start > longest.size()) {
                longest = folded.substr(start, at - start);
            }
            start = at + 1;
        }
    }
    return std::string(longest);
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
      isPattern_(HasWildcard(folded_)),
      pattern_(isPattern_ ? folded_ : std::string_view()) {
    needle_ = NeedleOf(folded_, isPattern_);
}

bool SearchText::Matches(std::string_view foldedName) const {
    if (folded_.empty()) {
        return false;
    }
    if (!isPattern_) {
        return foldedName.find(folded_) != std::string_view::npos;
    }
    return (needle_.empty() || foldedName.find(needle_) != std::string_view::npos) &&
           pattern_.Matches(foldedName);
}

bool SearchText::Covers(const SearchText& narrower) const {
    return !Empty() && !isPattern_ && !narrower.isPattern_ &&
           narrower.folded_.find(folded_) != std::string::npos;
}

}  // namespace backup
