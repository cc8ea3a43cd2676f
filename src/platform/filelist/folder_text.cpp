#include "platform/filelist/folder_text.h"

namespace platform::filelist {
namespace {

constexpr QChar kSeparator = QLatin1Char('/');

}  // namespace

FolderText SplitFolderText(const QString& text) {
    if (text.isEmpty()) {
        return {};
    }
    if (text.endsWith(kSeparator)) {
        return {text, QStringLiteral("*")};
    }
    const qsizetype cut = text.lastIndexOf(kSeparator);
    if (cut < 0) {
        // A bare name has no folder to split off: take it as a folder of its own.
        return {text + kSeparator, QStringLiteral("*")};
    }
    QString pattern = text.mid(cut + 1);
    return {text.left(cut + 1), pattern};
}

QString ParentFolder(const QString& folder) {
    if (folder.isEmpty() || folder == QString(kSeparator)) {
        return {};
    }
    const qsizetype cut = folder.lastIndexOf(kSeparator, folder.size() - 2);
    return cut < 0 ? QString() : folder.left(cut + 1);
}

NamePattern::NamePattern(const QString& pattern) : folded_(pattern.toCaseFolded()) {
    matchesAll_ =
        folded_.isEmpty() || folded_ == QStringLiteral("*") || folded_ == QStringLiteral("*.*");
}

bool NamePattern::Matches(const QString& name) const {
    if (matchesAll_) {
        return true;
    }
    const QString text = name.toCaseFolded();
    // Greedy matching with one backtrack point: the last '*' seen.
    qsizetype t = 0;
    qsizetype p = 0;
    qsizetype starP = -1;
    qsizetype starT = 0;
    while (t < text.size()) {
        if (p < folded_.size() && (folded_[p] == QLatin1Char('?') || folded_[p] == text[t])) {
            ++t;
            ++p;
        } else if (p < folded_.size() && folded_[p] == QLatin1Char('*')) {
            starP = p++;
            starT = t;
        } else if (starP >= 0) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < folded_.size() && folded_[p] == QLatin1Char('*')) {
        ++p;
    }
    // "name.*" and "*." also take a name without any dot, as the shell does.
    if (p + 2 == folded_.size() && folded_[p] == QLatin1Char('.') &&
        folded_[p + 1] == QLatin1Char('*') && !text.contains(QLatin1Char('.'))) {
        return true;
    }
    if (p + 1 == folded_.size() && folded_[p] == QLatin1Char('.') &&
        !text.contains(QLatin1Char('.'))) {
        return true;
    }
    return p == folded_.size();
}

}  // namespace platform::filelist
