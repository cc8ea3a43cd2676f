// The tags of an HTML sitemap (.hhc, .hhk), read in one forward pass: the work is linear in the
// size of the text, whatever it holds (unclosed tags, stray quotes, endless nesting).
#pragma once

#include <QByteArrayView>
#include <vector>

namespace platform::help {

struct SitemapAttribute {
    QByteArrayView name;
    QByteArrayView value;  // without its quotes; character references left as written
};

struct SitemapTag {
    bool closing = false;
    QByteArrayView name;
    std::vector<SitemapAttribute> attributes;

    // The value of the first attribute called `attribute` (ASCII, any case); empty when absent.
    QByteArrayView Attribute(QByteArrayView attribute) const;
    bool Is(QByteArrayView tagName) const;
};

// ASCII comparison ignoring case, as HTML compares tag and attribute names.
bool SameName(QByteArrayView a, QByteArrayView b);

class SitemapTagReader {
public:
    explicit SitemapTagReader(QByteArrayView text) : text_(text) {}

    // The next tag, skipping text and comments; false at the end of the text or at a tag that
    // the text ends inside.
    bool Next(SitemapTag& tag);

private:
    // The next `c` at or after `from`. `from` never goes back between calls, so each finder
    // reads every byte at most once, even when one quote has no partner for the rest of the
    // text.
    class Finder {
    public:
        explicit Finder(char c) : c_(c) {}
        qsizetype Find(QByteArrayView text, qsizetype from);

    private:
        char c_;
        qsizetype searchedFrom_ = -1;
        qsizetype found_ = -1;
    };

    enum class TagEnd { Closed, NotATag, TextEnded };

    TagEnd ReadTag(qsizetype open, SitemapTag& tag);
    bool ReadAttribute(SitemapTag& tag);
    static void Keep(SitemapTag& tag, const SitemapAttribute& attribute);
    void SkipSpace();
    bool AtEnd() const { return at_ >= text_.size(); }

    QByteArrayView text_;
    qsizetype at_ = 0;
    Finder tagClose_{'>'};
    Finder doubleQuote_{'"'};
    Finder singleQuote_{'\''};
};

}  // namespace platform::help
