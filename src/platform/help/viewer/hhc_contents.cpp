/*
 * Turns a sitemap's tags into a flat list of entries, each carrying its depth instead of its
 * children. ParseHhcContents pulls tags one by one and feeds them to a builder, which remembers
 * the list nesting and the entry being read from one tag to the next. The encoding is settled
 * once, over all the bytes, before the first tag.
 */
#include "platform/help/viewer/hhc_contents.h"

#include <algorithm>

#include "platform/help/viewer/help_text.h"
#include "platform/help/viewer/sitemap_tags.h"

namespace platform::help {

namespace {

class ContentsBuilder {
public:
    explicit ContentsBuilder(bool utf8) : utf8_(utf8) {}

    void Take(const SitemapTag& tag) {
        if (tag.Is("ul")) {
            // Lists closed that were never opened count for nothing.
            nesting_ = tag.closing ? std::max(nesting_ - 1, 0) : nesting_ + 1;
        } else if (tag.Is("object") && !tag.closing) {
            // An object of another type clears the flag, so its parameters are skipped.
            inEntry_ = SameName(tag.Attribute("type"), "text/sitemap");
            // Inside two open lists the depth is 1. Outside any list -1 is raised to 0, and inside
            // twenty lists 19 is lowered to 15.
            entry_ = ContentsEntry{{}, {}, std::clamp(nesting_ - 1, 0, kContentsLevels - 1)};
        } else if (tag.Is("param") && inEntry_) {
            TakeParameter(tag);
        } else if (tag.Is("object") && tag.closing && inEntry_) {
            inEntry_ = false;
            // An entry without a name is dropped, even if it has a page.
            if (!entry_.name.isEmpty()) {
                entries_.push_back(std::move(entry_));
            }
        }
    }

    bool Full() const { return entries_.size() >= kMostContentsEntries; }
    std::vector<ContentsEntry> Entries() && { return std::move(entries_); }

private:
    void TakeParameter(const SitemapTag& tag) {
        const QByteArrayView parameter = tag.Attribute("name");
        // Only the first name counts: later ones translate it for other languages.
        if (SameName(parameter, "name") && entry_.name.isEmpty()) {
            entry_.name = Text(tag.Attribute("value"));
        } else if (SameName(parameter, "local") && entry_.local.isEmpty()) {
            entry_.local = Text(tag.Attribute("value"));
        }
    }

    QString Text(QByteArrayView value) const {
        // Bytes become characters first, references after, so that "&#233;" works in either
        // encoding.
        const QString text = utf8_ ? QString::fromUtf8(value) : QString::fromLatin1(value);
        return DecodeCharacterReferences(text);
    }

    bool utf8_;
    int nesting_ = 0;
    bool inEntry_ = false;
    ContentsEntry entry_;
    std::vector<ContentsEntry> entries_;
};

}  // namespace

std::vector<ContentsEntry> ParseHhcContents(QByteArrayView sitemap) {
    ContentsBuilder builder(sitemap.isValidUtf8());
    SitemapTagReader reader(sitemap);
    SitemapTag tag;
    // Full() is asked first, so no tag is read once the limit is reached.
    while (!builder.Full() && reader.Next(tag)) {
        builder.Take(tag);
    }
    return std::move(builder).Entries();
}

}  // namespace platform::help
