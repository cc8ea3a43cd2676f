// The table of contents of a help file: its reading from the sitemap and the tree shown, on
// small sitemaps case by case and on sitemaps made to be deep, large or malformed. The work is
// bounded by the sitemap's size, so these check what comes out, not how long it takes (see
// bench/help_contents_bench.cpp for that).
#include <gtest/gtest.h>

#include <QByteArray>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <vector>

#include "platform/help/viewer/help_contents_view.h"
#include "platform/help/viewer/help_text.h"
#include "platform/help/viewer/hhc_contents.h"

namespace platform::help {

// GoogleTest finds this by argument-dependent lookup, so it has to sit in the namespace of
// ContentsEntry. A failed comparison then reads "1:A1->a.html#1", that is depth, name and page,
// where the default would be a dump of bytes.
void PrintTo(const ContentsEntry& entry, std::ostream* out) {
    *out << entry.depth << ":" << entry.name.toStdString() << "->" << entry.local.toStdString();
}

}  // namespace platform::help

namespace {

using platform::help::ContentsEntry;
using platform::help::HelpContentsView;
using platform::help::kContentsLevels;
using platform::help::kMostContentsEntries;
using platform::help::ParseHhcContents;

// The texts go in as they are, between double quotes: a name holding a double quote would end its
// value early, and an ampersand would be read as the start of a character reference. The LI is
// left open, which these sitemaps rely on the reader to accept.
QByteArray Entry(const QByteArray& name, const QByteArray& local) {
    return R"(<LI><OBJECT type="text/sitemap"><param name="Name" value=")" + name +
           R"("><param name="Local" value=")" + local + R"("></OBJECT>)";
}

QByteArray Repeated(const QByteArray& piece, qsizetype times) {
    return piece.repeated(times);
}

// `name` becomes the end of the test's name, where GoogleTest takes only letters, digits and
// underscores. `entries` is in the order of the text, with depth 0 for the top level.
struct SitemapCase {
    const char* name;
    QByteArray sitemap;
    std::vector<ContentsEntry> entries;
};

class HhcContentsTest : public ::testing::TestWithParam<SitemapCase> {};

TEST_P(HhcContentsTest, ReadsEntriesWithTheirDepth) {
    EXPECT_EQ(ParseHhcContents(GetParam().sitemap), GetParam().entries);
}

// The expected depth is the number of lists open around the entry less one, and never below 0. In
// Nested, A1 stands in two lists and has depth 1, while B, after the inner list has closed, is
// back at 0. In SitePropertiesAndUnbalancedLists the two closings with no list open count for
// nothing: Seule stands outside any list and Dessous in the first one opened, so both have depth
// 0.
INSTANTIATE_TEST_SUITE_P(
    Sitemaps, HhcContentsTest,
    ::testing::Values(
        SitemapCase{"Nested",
                    "<UL>" + Entry("A", "a.html") + "<UL>" + Entry("A1", "a.html#1") + "</UL>" +
                        Entry("B", "b.html") + "</UL>",
                    {{"A", "a.html", 0}, {"A1", "a.html#1", 1}, {"B", "b.html", 0}}},
        SitemapCase{"HeadingWithoutPageAndLowerCaseTags",
                    R"(<ul><li><object type="text/sitemap"><param name="Name" value="Titre">)"
                    R"(</object><ul>)" +
                        Entry("Page", "p.htm") + "</ul></ul>",
                    {{"Titre", "", 0}, {"Page", "p.htm", 1}}},
        SitemapCase{"EntitiesAndSingleQuotes",
                    R"(<UL><LI><OBJECT type='text/sitemap'><param name='Name' )"
                    R"(value='Copier &amp; d&#233;placer &#x2192; &lt;ici&gt; &bogus; &#0; &'>)"
                    R"(<param name='Local' value='c.html'></OBJECT></UL>)",
                    {{QStringLiteral("Copier & déplacer → <ici> &bogus; &#0; &"), "c.html", 0}}},
        SitemapCase{"UnquotedValuesAndCommentsAndSpaces",
                    "<!-- <OBJECT type=text/sitemap><param name=Name value=Cachée></OBJECT> -->"
                    "< ul >< OBJECT  type = text/sitemap ><param name = Name value = Ouverte >"
                    "<param name=Local value=o.html></object></ul>",
                    {{"Ouverte", "o.html", 0}}},
        SitemapCase{"QuotedValueHoldingTagCharacters",
                    Entry("a > b < c", "x.html"),
                    {{"a > b < c", "x.html", 0}}},
        SitemapCase{"OnlyTheFirstNameCounts",
                    R"(<OBJECT type="text/sitemap"><param name="Name" value="Copier">)"
                    R"(<param name="Name" value="Copy"><param name="Local" value="c.html">)"
                    R"(<param name="Local" value="d.html"></OBJECT>)",
                    {{"Copier", "c.html", 0}}},
        SitemapCase{"Windows1252Bytes",
                    Entry("D\xe9placer", "d\xe9placer.html"),
                    {{QStringLiteral("Déplacer"), QStringLiteral("déplacer.html"), 0}}},
        SitemapCase{"SitePropertiesAndUnbalancedLists",
                    R"(<OBJECT type="text/site properties"><param name="Name" value="x">)"
                    R"(</OBJECT></UL></UL>)" +
                        Entry("Seule", "s.html") + "<UL>" + Entry("Dessous", "d.html"),
                    {{"Seule", "s.html", 0}, {"Dessous", "d.html", 0}}},
        SitemapCase{"UnclosedQuoteEndsWithItsTag",
                    R"(<OBJECT type="text/sitemap"><param name="Name" value="Ouvert>)"
                    R"(<param name=Local value=o.html></OBJECT>)",
                    {{"Ouvert", "o.html", 0}}},
        SitemapCase{"TextEndingInsideATag",
                    Entry("Entière", "e.html") + "<OBJECT type=\"text",
                    {{QStringLiteral("Entière"), "e.html", 0}}},
        SitemapCase{"UnclosedEntryIsLeftOut",
                    R"(<OBJECT type="text/sitemap"><param name="Name" value="Inachevée">)",
                    {}},
        SitemapCase{"Empty", "", {}}),
    [](const ::testing::TestParamInfo<SitemapCase>& info) { return info.param.name; });

// Gives -1 for an empty list, so that "no entries" can't pass for "top-level entries only", which
// gives 0.
int DeepestEntry(const std::vector<ContentsEntry>& entries) {
    int deepest = -1;
    for (const ContentsEntry& entry : entries) {
        deepest = std::max(deepest, entry.depth);
    }
    return deepest;
}

// Levels of the tree below the view's root and its number of items, walked without recursion.
struct TreeShape {
    // Counted from 1 for a top-level item, so `levels` is one more than the deepest entry's depth,
    // and 0 means an empty tree.
    int levels = 0;
    int items = 0;
    bool allOpen = true;
};

// Each item climbs its own chain of parents, so the work is items times depth. That stays small
// because the reader limits the depth, however deep the sitemap was nested.
TreeShape ShapeOf(HelpContentsView& view) {
    TreeShape shape;
    for (QTreeWidgetItemIterator it(&view); *it; ++it) {
        ++shape.items;
        int level = 1;
        for (QTreeWidgetItem* parent = (*it)->parent(); parent != nullptr;
             parent = parent->parent()) {
            ++level;
        }
        shape.levels = std::max(shape.levels, level);
        // Only items with children are asked: a leaf has nothing to open, and its state would say
        // nothing about what the user sees.
        if ((*it)->childCount() > 0 && !(*it)->isExpanded()) {
            shape.allOpen = false;
        }
    }
    return shape;
}

// Entry number i stands in i + 1 lists, so its depth would be i. Up to kContentsLevels - 1 it
// keeps that depth; every later one, down to number 29999, is held at that same level and is still
// listed.
TEST(HhcContentsBounds, NestingDeeperThanShownIsListedOnTheDeepestLevel) {
    constexpr int kNesting = 30'000;
    QByteArray sitemap;
    for (int level = 0; level < kNesting; ++level) {
        sitemap += "<UL>" + Entry("Niveau " + QByteArray::number(level), "p.html");
    }
    sitemap += Repeated("</UL>", kNesting);

    const std::vector<ContentsEntry> entries = ParseHhcContents(sitemap);
    ASSERT_EQ(entries.size(), std::size_t{kNesting});
    EXPECT_EQ(DeepestEntry(entries), kContentsLevels - 1);
    EXPECT_EQ(entries[kContentsLevels - 1].depth, kContentsLevels - 1);
    EXPECT_EQ(entries.back().depth, kContentsLevels - 1);
    EXPECT_EQ(entries.back().name, QStringLiteral("Niveau 29999"));

    HelpContentsView view(entries);
    const TreeShape shape = ShapeOf(view);
    EXPECT_EQ(shape.items, kNesting);
    EXPECT_EQ(shape.levels, kContentsLevels);
    EXPECT_TRUE(shape.allOpen);
    // Laid out and shown down to the last entry.
    view.resize(300, 400);
    // The rectangle asked for below needs a real layout: visualItemRect is not valid for an item
    // hidden under a closed parent. A valid one for the last entry shows that the whole chain
    // above it is open.
    view.show();
    // Follows the last child at each level. The entries past the limit are siblings on the deepest
    // level, so the walk takes few steps and ends on the last of them.
    QTreeWidgetItem* last = view.topLevelItem(0);
    while (last->childCount() > 0) {
        last = last->child(last->childCount() - 1);
    }
    view.scrollToItem(last);
    EXPECT_TRUE(view.visualItemRect(last).isValid());
}

TEST(HhcContentsBounds, EightMebibytesOfEntriesAreAllRead) {
    const QByteArray entry = Entry("Rubrique", "rubrique.html") + "\r\n";
    // One entry with its line end is 121 bytes, so 8 MiB hold 69327 of them, rounded down. The
    // check below keeps that number under the reader's own limit; above it, entries would be left
    // out on purpose and the comparison of sizes would mean nothing.
    const qsizetype count = (8 << 20) / entry.size();
    ASSERT_LT(std::size_t(count), kMostContentsEntries);
    const QByteArray sitemap = "<UL>" + Repeated(entry, count) + "</UL>";

    const std::vector<ContentsEntry> entries = ParseHhcContents(sitemap);
    ASSERT_EQ(entries.size(), std::size_t(count));
    EXPECT_EQ(entries.back(), (ContentsEntry{"Rubrique", "rubrique.html", 0}));
}

// The shortest entry that still counts: no list, no page, no quotes. Ten too many are given and
// the reader itself stops at the limit, as the size is checked before the view gets the list. All
// have depth 0, so the view must hold the same number of top-level items.
TEST(HhcContentsBounds, EntriesPastTheMostShownAreLeftOut) {
    const QByteArray entry = "<object type=text/sitemap><param name=name value=a></object>";
    const QByteArray sitemap = Repeated(entry, kMostContentsEntries + 10);

    const std::vector<ContentsEntry> entries = ParseHhcContents(sitemap);
    EXPECT_EQ(entries.size(), kMostContentsEntries);
    HelpContentsView view(entries);
    EXPECT_EQ(view.topLevelItemCount(), int(kMostContentsEntries));
}

// Inputs that make a pattern-matching reader go back over the text again and again.
TEST(HhcContentsBounds, MalformedMegabytesEndWithWhatCameBefore) {
    const QByteArray good = Entry("Avant", "a.html");
    const std::vector<ContentsEntry> before{{"Avant", "a.html", 0}};
    // Most of these open something that never ends: a tag, a quoted value, a comment. "-- >" is
    // not the end of a comment because of its space, so that comment runs to the end of the text.
    // The last tail is different: it is a complete entry whose name is 2 MiB of unfinished
    // character references.
    const std::vector<QByteArray> tails{
        Repeated("<", 4 << 20),
        Repeated("< x", 2 << 20),
        Repeated("<param name=\"", 1 << 19),
        Repeated("<a b='", 1 << 19) + Repeated("<c d=\"", 1 << 19),
        "<!--" + Repeated("-- >", 1 << 20),
        "<object" + Repeated(" a=b", 1 << 20),
        R"(<OBJECT type="text/sitemap"><param name="Name" value=")" + Repeated("&#", 1 << 20) +
            R"("></OBJECT>)",
    };
    for (const QByteArray& tail : tails) {
        const std::vector<ContentsEntry> entries = ParseHhcContents(good + tail);
        // Stops here on an empty list, since front() needs an entry. The first 16 bytes are enough
        // to tell which tail failed without printing megabytes.
        ASSERT_GE(entries.size(), 1u) << tail.left(16).toStdString();
        EXPECT_EQ(entries.front(), before.front()) << tail.left(16).toStdString();
        // Two and not one, because the last tail closes an entry of its own after the good one.
        EXPECT_LE(entries.size(), 2u) << tail.left(16).toStdString();
    }
}

// Decoded text is not read again: "&amp;amp;" gives "&amp;" and stops there, where a second pass
// would make it "&". The last reference lies above U+FFFF and takes two UTF-16 units in a QString.
TEST(HelpText, CharacterReferencesInOnePass) {
    EXPECT_EQ(platform::help::DecodeCharacterReferences(u"&amp;amp; &#38;#38; &#x1F600;"),
              QString::fromUtf8("&amp; &#38; \xF0\x9F\x98\x80"));
    // Numbers that are no character stay as they were written: D800 is half of a surrogate pair,
    // and 1114112 is one past the last code point, U+10FFFF.
    EXPECT_EQ(platform::help::DecodeCharacterReferences(u"&#xD800; &#1114112; &#123456789;"),
              QStringLiteral("&#xD800; &#1114112; &#123456789;"));
    // The same word in both encodings. A lone E9 byte is not valid UTF-8, so it is read as a
    // single-byte character; C3 A9 is valid and is read as UTF-8.
    EXPECT_EQ(platform::help::DecodeChmText("R\xe9pertoire"), QStringLiteral("Répertoire"));
    EXPECT_EQ(platform::help::DecodeChmText("R\xc3\xa9pertoire"), QStringLiteral("Répertoire"));
}

}  // namespace
