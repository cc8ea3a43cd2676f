/*
 * Converts between the program's UTF-8 bytes and QString, and recovers a file name's bytes when Qt
 * could only show them with replacement characters. PathFromQt does this by running directory
 * entries through ToQt to find the one that shows the same.
 */
#include "platform/qt/text.h"

#include <dirent.h>
#include <sys/stat.h>

#include <QStringList>
#include <cstring>

namespace platform::detail {
namespace {

bool Exists(const std::string& path) {
    struct stat st;
    // lstat, so a symbolic link counts as existing even when its target does not.
    return lstat(path.c_str(), &st) == 0;
}

// The entry of `folder` that Qt shows as `shown`, when exactly one does.
std::string UniqueEntryShownAs(const std::string& folder, const QString& shown) {
    DIR* listing = opendir(folder.empty() ? "/" : folder.c_str());
    if (listing == nullptr) {
        return {};
    }
    std::string found;
    int matches = 0;
    while (const dirent* entry = readdir(listing)) {
        const std::string name(entry->d_name, std::strlen(entry->d_name));
        if (ToQt(name) == shown) {
            found = name;
            ++matches;
        }
    }
    closedir(listing);
    return matches == 1 ? found : std::string();
}

}  // namespace

QString ToQt(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string FromQt(const QString& text) {
    return text.toStdString();
}

std::string PathFromQt(const QString& path) {
    const std::string given = FromQt(path);
    if (given.empty() || Exists(given) || !path.contains(QChar::ReplacementCharacter)) {
        return given;
    }
    // Component by component: each existing folder is read for the name Qt could not keep.
    std::string resolved;
    // For /data/caf followed by U+FFFD, the folder /data/ is read, and an entry whose bytes are
    // caf and 0xE9 shows the same, so its name is taken.
    const QStringList parts = path.split(QLatin1Char('/'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        if (i > 0) {
            resolved += '/';
        }
        std::string name = FromQt(part);
        if (part.contains(QChar::ReplacementCharacter) && !Exists(resolved + name)) {
            const std::string found = UniqueEntryShownAs(resolved, part);
            // One component without a single match gives up the whole lookup; no half-resolved
            // path is returned.
            if (found.empty()) {
                return given;
            }
            name = found;
        }
        resolved += name;
    }
    return resolved;
}

}  // namespace platform::detail
