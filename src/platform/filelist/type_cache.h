// Type names and icons, resolved once per kind of entry (per extension for files) and shared
// by every list: a folder of 100,000 files costs as many MIME look-ups as it has extensions.
#pragma once

#include <QHash>
#include <QIcon>
#include <QString>
#include <cstdint>
#include <vector>

namespace platform::filelist {

class TypeCache {
public:
    // Fixed kinds; file extensions take the indices after them.
    static constexpr std::uint32_t kFolder = 0;
    static constexpr std::uint32_t kParent = 1;
    static constexpr std::uint32_t kDrive = 2;
    static constexpr std::uint32_t kPlainFile = 3;  // no extension
    // Past this many extensions, names are resolved one by one when shown rather than kept.
    static constexpr std::uint32_t kUncached = UINT32_MAX;

    static TypeCache& Shared();

    // Cheap: interns the extension, no MIME look-up yet.
    std::uint32_t IndexForFileName(const QString& name);
    // The localized type name; kUncached needs the row's name.
    QString Comment(std::uint32_t index, const QString& name = {});
    QIcon Icon(std::uint32_t index, const QString& name = {});

private:
    struct Kind {
        QString extension;  // lower case, without the dot
        QString comment;
        QIcon icon;
        bool resolved = false;
    };

    TypeCache();
    Kind& Resolved(std::uint32_t index);
    // The cached kind, or for a type past the cache's capacity one looked up for this name.
    Kind KindOf(std::uint32_t index, const QString& name);
    static void Resolve(Kind& kind, std::uint32_t index);

    static constexpr std::uint32_t kMaxExtensions = 4096;
    std::vector<Kind> kinds_;
    QHash<QString, std::uint32_t> byExtension_;
};

}  // namespace platform::filelist
