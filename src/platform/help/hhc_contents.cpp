/*
 * Turns the text of a .hhc sitemap into a flat list of entries that carry their depth.
 * ParseHhcContents goes over the tags once: list tags move the depth, a sitemap object opens an
 * entry, its params fill it and the closing tag stores it. AttributeValue picks one attribute out
 * of a tag, and DecodeEntities turns references in param values into characters.
 */
#include "platform/help/hhc_contents.h"

#include <QRegularExpression>

namespace platform::help {

namespace {

QString AttributeValue(const QString& attributes, const QString& name) {
    const QRegularExpression pattern(
        QStringLiteral(R"re(\b%1\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>]+)))re").arg(name),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(attributes);
    if (!match.hasMatch()) {
        return {};
    }
    // A group that took no part starts at -1, while an empty quoted value still has a start:
    // value='a b' is found in group 2, and value="" stops at group 1.
    for (int group = 1; group <= 3; ++group) {
        if (match.capturedStart(group) >= 0) {
            return match.captured(group);
        }
    }
    return {};
}

QString DecodeEntities(QString text) {
    static const QRegularExpression numeric(QStringLiteral("&#(x?)([0-9a-fA-F]+);"));
    QRegularExpressionMatch match;
    qsizetype from = 0;
    while ((match = numeric.match(text, from)).hasMatch()) {
        const bool hex = !match.captured(1).isEmpty();
        const char32_t code = match.captured(2).toUInt(nullptr, hex ? 16 : 10);
        const QString character = QString::fromUcs4(&code, 1);
        text.replace(match.capturedStart(), match.capturedLength(), character);
        // Searching resumes behind the inserted character, so a decoded '&' cannot open another
        // numeric reference.
        from = match.capturedStart() + character.size();
    }
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    // Last, so that "&amp;lt;" ends as the text "&lt;" and not as "<".
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}

}  // namespace

std::vector<ContentsEntry> ParseHhcContents(const QString& sitemap) {
    static const QRegularExpression tag(QStringLiteral(R"(<\s*(/?)\s*(\w+)([^>]*)>)"));
    std::vector<ContentsEntry> entries;
    // The first list raises this to 0, the top level.
    int depth = -1;
    bool inEntry = false;
    ContentsEntry entry;
    for (const QRegularExpressionMatch& match : tag.globalMatch(sitemap)) {
        const bool closing = !match.captured(1).isEmpty();
        const QString name = match.captured(2).toLower();
        const QString attributes = match.captured(3);
        if (name == u"ul") {
            depth += closing ? -1 : 1;
        } else if (name == u"object" && !closing &&
                   AttributeValue(attributes, QStringLiteral("type")).toLower() ==
                       u"text/sitemap") {
            inEntry = true;
            // Depth is taken as the object opens; entries outside any list, or after surplus
            // closing tags, are clamped to the top level.
            entry = ContentsEntry{{}, {}, qMax(depth, 0)};
        } else if (name == u"param" && inEntry) {
            const QString param = AttributeValue(attributes, QStringLiteral("name")).toLower();
            const QString value =
                DecodeEntities(AttributeValue(attributes, QStringLiteral("value")));
            // Only the first name counts: later ones translate it for other languages.
            if (param == u"name" && entry.name.isEmpty()) {
                entry.name = value;
            } else if (param == u"local" && entry.local.isEmpty()) {
                entry.local = value;
            }
        } else if (name == u"object" && closing && inEntry) {
            inEntry = false;
            // An entry without a page stays as a heading; one without a name is dropped.
            if (!entry.name.isEmpty()) {
                entries.push_back(entry);
            }
        }
    }
    return entries;
}

}  // namespace platform::help
