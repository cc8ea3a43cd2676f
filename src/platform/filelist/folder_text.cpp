#include "platform/filelist/folder_text.h"

namespace platform::filelist {
namespace {

constexpr char kSeparator = '/';

}  // namespace

FolderText SplitFolderText(const std::string& text) {
    if (text.empty()) {
        return {};
    }
    if (text.back() == kSeparator) {
        return {text, "*"};
    }
    const auto cut = text.rfind(kSeparator);
    if (cut == std::string::npos) {
        // A bare name has no folder to split off: take it as a folder of its own.
        return {text + kSeparator, "*"};
    }
    return {text.substr(0, cut + 1), text.substr(cut + 1)};
}

std::string ParentFolder(const std::string& folder) {
    if (folder.size() <= 1) {
        return {};
    }
    const auto cut = folder.rfind(kSeparator, folder.size() - 2);
    return cut == std::string::npos ? std::string() : folder.substr(0, cut + 1);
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
