#include "platform/help/viewer/sitemap_tags.h"

namespace platform::help {

namespace {

constexpr QByteArrayView kCommentOpen("<!--");
constexpr QByteArrayView kCommentClose("-->");
// Attributes kept of one tag; real sitemap tags have two or three, and the rest of a tag that
// has more is read but not kept.
constexpr std::size_t kMostAttributesKept = 16;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == ':' || c == '_';
}

}  // namespace

bool SameName(QByteArrayView a, QByteArrayView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QByteArrayView SitemapTag::Attribute(QByteArrayView attribute) const {
    for (const SitemapAttribute& candidate : attributes) {
        if (SameName(candidate.name, attribute)) {
            return candidate.value;
        }
    }
    return {};
}

bool SitemapTag::Is(QByteArrayView tagName) const {
    return SameName(name, tagName);
}

qsizetype SitemapTagReader::Finder::Find(QByteArrayView text, qsizetype from) {
    // What an earlier search from no later than `from` found still holds if it lies ahead.
    if (searchedFrom_ < 0 || searchedFrom_ > from || (found_ >= 0 && found_ < from)) {
        searchedFrom_ = from;
        found_ = text.indexOf(c_, from);
    }
    return found_;
}

bool SitemapTagReader::Next(SitemapTag& tag) {
    while (!AtEnd()) {
        const qsizetype open = text_.indexOf('<', at_);
        if (open < 0) {
            at_ = text_.size();
            return false;
        }
        if (text_.sliced(open).startsWith(kCommentOpen)) {
            const qsizetype close = text_.indexOf(kCommentClose, open + kCommentOpen.size());
            if (close < 0) {
                at_ = text_.size();
                return false;
            }
            at_ = close + kCommentClose.size();
            continue;
        }
        switch (ReadTag(open, tag)) {
            case TagEnd::Closed:
                return true;
            case TagEnd::NotATag:
                // A '<' in running text: the text goes on after it.
                at_ = open + 1;
                break;
            case TagEnd::TextEnded:
                at_ = text_.size();
                return false;
        }
    }
    return false;
}

SitemapTagReader::TagEnd SitemapTagReader::ReadTag(qsizetype open, SitemapTag& tag) {
    tag.closing = false;
    tag.attributes.clear();
    at_ = open + 1;
    SkipSpace();
    if (!AtEnd() && text_[at_] == '/') {
        tag.closing = true;
        ++at_;
        SkipSpace();
    }
    const qsizetype nameStart = at_;
    while (!AtEnd() && IsNameCharacter(text_[at_])) {
        ++at_;
    }
    if (at_ == nameStart) {
        return AtEnd() ? TagEnd::TextEnded : TagEnd::NotATag;
    }
    tag.name = text_.sliced(nameStart, at_ - nameStart);
    while (true) {
        while (!AtEnd() && (IsSpace(text_[at_]) || text_[at_] == '/')) {
            ++at_;
        }
        if (AtEnd()) {
            return TagEnd::TextEnded;
        }
        if (text_[at_] == '>') {
            ++at_;
            return TagEnd::Closed;
        }
        if (!ReadAttribute(tag)) {
            return TagEnd::TextEnded;
        }
    }
}

// Reads `name`, `name=value`, `name="value"` or `name='value'` at the reading position; false
// when the text ends inside it.
bool SitemapTagReader::ReadAttribute(SitemapTag& tag) {
    const qsizetype nameStart = at_;
    while (!AtEnd() && !IsSpace(text_[at_]) && text_[at_] != '=' && text_[at_] != '>') {
        ++at_;
    }
    SitemapAttribute attribute{text_.sliced(nameStart, at_ - nameStart), {}};
    SkipSpace();
    if (AtEnd() || text_[at_] != '=') {
        Keep(tag, attribute);
        return !AtEnd();
    }
    ++at_;  // '='
    SkipSpace();
    if (AtEnd()) {
        return false;
    }
    const char quote = text_[at_];
    if (quote == '"' || quote == '\'') {
        const qsizetype valueStart = at_ + 1;
        Finder& finder = quote == '"' ? doubleQuote_ : singleQuote_;
        qsizetype valueEnd = finder.Find(text_, valueStart);
        qsizetype next = valueEnd + 1;
        if (valueEnd < 0) {
            // A quote that is never closed: the value ends with its tag, as the rest of the
            // text holds no partner for it.
            valueEnd = tagClose_.Find(text_, valueStart);
            if (valueEnd < 0) {
                return false;
            }
            next = valueEnd;
        }
        attribute.value = text_.sliced(valueStart, valueEnd - valueStart);
        at_ = next;
    } else {
        const qsizetype valueStart = at_;
        while (!AtEnd() && !IsSpace(text_[at_]) && text_[at_] != '>') {
            ++at_;
        }
        attribute.value = text_.sliced(valueStart, at_ - valueStart);
    }
    Keep(tag, attribute);
    return true;
}

void SitemapTagReader::Keep(SitemapTag& tag, const SitemapAttribute& attribute) {
    if (!attribute.name.isEmpty() && tag.attributes.size() < kMostAttributesKept) {
        tag.attributes.push_back(attribute);
    }
}

void SitemapTagReader::SkipSpace() {
    while (!AtEnd() && IsSpace(text_[at_])) {
        ++at_;
    }
}

}  // namespace platform::help
