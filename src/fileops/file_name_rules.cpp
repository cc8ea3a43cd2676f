#include "fileops/file_name_rules.h"

namespace vireo {

SplitName SplitExtension(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0 || name.indexOf(QLatin1Char(' '), dot) >= 0) {
        return SplitName{name, QString(), false};
    }
    return SplitName{name.left(dot), name.mid(dot + 1), true};
}

bool IsPlainName(const QString& name) {
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1Char('\\')) && name != QLatin1String(".") &&
           name != QLatin1String("..");
}

}  // namespace vireo
