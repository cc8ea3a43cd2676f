#include "platform/files/name_pattern.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/files/name_case.h"
#include "platform/files/utf8_sequence.h"

namespace platform {
namespace {

// A byte that is not part of a valid UTF-8 sequence stands for itself, apart from every
// character.
constexpr char32_t kLoneByteBase = 0x110000;
constexpr char32_t kDot = U'.';

// The character that starts at `at`, which then moves past it.
char32_t NextCharacter(std::string_view text, std::size_t& at) {
    const auto* data = reinterpret_cast<const unsigned char*>(text.data()) + at;
    const Utf8Sequence sequence = NextUtf8Sequence(data, text.size() - at);
    if (sequence.status == Utf8Status::Valid) {
        at += sequence.length;
        return sequence.code;
    }
    // An unpaired surrogate, as WTF-8 carries one of a Windows name, is one of its characters.
    if (name_case::kSurrogatesAreCharacters && text.size() - at >= 3 && data[0] == 0xED &&
        data[1] >= 0xA0 && data[1] <= 0xBF && data[2] >= 0x80 && data[2] <= 0xBF) {
        at += 3;
        return 0xD000 + ((data[1] & 0x3F) << 6) + (data[2] & 0x3F);
    }
    ++at;
    return kLoneByteBase + data[0];
}

}  // namespace

NamePattern::NamePattern(std::string_view pattern) {
    matchesAll_ = pattern.empty() || pattern == "*" || pattern == "*.*";
    if (matchesAll_) {
        return;
    }
    // The same rewriting the system applies before it lists a folder.
    for (std::size_t at = 0; at < pattern.size();) {
        const char32_t character = NextCharacter(pattern, at);
        const bool last = at == pattern.size();
        const char next = last ? '\0' : pattern[at];
        if (character == U'*') {
            steps_.push_back({Kind::AnyRun, 0});
        } else if (character == U'?') {
            steps_.push_back({Kind::OneOrNone, 0});
        } else if (character == kDot && last && !steps_.empty() &&
                   steps_.back().kind == Kind::AnyRun) {
            steps_.back().kind = Kind::BeforeLastDot;
        } else if (character == kDot && (next == '*' || next == '?')) {
            steps_.push_back({Kind::DotOrEnd, 0});
        } else {
            steps_.push_back({Kind::Character, name_case::Upper(character)});
        }
    }
}

bool NamePattern::Matches(std::string_view name) const {
    if (matchesAll_) {
        return true;
    }
    // reached[p]: the name read so far can bring the pattern to step p; steps_.size() is the
    // pattern's end.
    const std::size_t end = steps_.size();
    // On the stack for the patterns people type, so that matching a million names (a search)
    // allocates nothing.
    constexpr std::size_t kOnStack = 64;
    std::array<char, kOnStack> reachedOnStack{};
    std::array<char, kOnStack> nextOnStack{};
    std::vector<char> reachedOnHeap;
    std::vector<char> nextOnHeap;
    char* reached = reachedOnStack.data();
    char* next = nextOnStack.data();
    if (end + 1 > kOnStack) {
        reachedOnHeap.assign(end + 1, 0);
        nextOnHeap.assign(end + 1, 0);
        reached = reachedOnHeap.data();
        next = nextOnHeap.data();
    }
    reached[0] = 1;
    const std::size_t lastDot = name.rfind('.');
    // A pattern ending with "*" that reaches that star takes the rest of any name.
    const bool endsWithRun = end > 0 && steps_[end - 1].kind == Kind::AnyRun;
    std::size_t at = 0;
    for (;;) {
        if (endsWithRun && reached[end - 1]) {
            return true;
        }
        const bool atEnd = at == name.size();
        const std::size_t start = at;
        const char32_t character = atEnd ? 0 : NextCharacter(name, at);
        const bool isDot = !atEnd && character == kDot;
        // Steps that may match nothing before this character hand their place on.
        for (std::size_t p = 0; p < end; ++p) {
            if (!reached[p]) {
                continue;
            }
            const Kind kind = steps_[p].kind;
            if (kind == Kind::AnyRun || kind == Kind::BeforeLastDot ||
                (kind == Kind::OneOrNone && (atEnd || isDot)) ||
                (kind == Kind::DotOrEnd && atEnd)) {
                reached[p + 1] = 1;
            }
        }
        if (atEnd) {
            return reached[end] != 0;
        }
        const char32_t folded = name_case::Upper(character);
        bool any = false;
        std::fill(next, next + end + 1, 0);
        for (std::size_t p = 0; p < end; ++p) {
            if (!reached[p]) {
                continue;
            }
            const Step& step = steps_[p];
            std::size_t to = end + 1;  // no move
            switch (step.kind) {
                case Kind::AnyRun:
                    to = p;
                    break;
                case Kind::BeforeLastDot:
                    to = isDot && start == lastDot ? end + 1 : p;
                    break;
                case Kind::OneOrNone:
                    to = isDot ? end + 1 : p + 1;
                    break;
                case Kind::DotOrEnd:
                    to = isDot ? p + 1 : end + 1;
                    break;
                case Kind::Character:
                    to = step.character == folded ? p + 1 : end + 1;
                    break;
            }
            if (to <= end) {
                next[to] = 1;
                any = true;
            }
        }
        if (!any) {
            return false;
        }
        std::swap(reached, next);
    }
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
    return NamePattern(pattern).Matches(name);
}

}  // namespace platform
