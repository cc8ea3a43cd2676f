// Type names and icons, resolved once per kind of entry (per extension for files) and shared
// by every list: a folder of 100,000 files costs as many MIME look-ups as it has extensions.
// Extensions are interned and type names looked up from the listing's workers too; icons only
// on the user-interface thread.
#pragma once

#include <QHash>
#include <QIcon>
#include <QString>
#include <cstdint>
#include <mutex>
#include <optional>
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

    // Lower case, without the dot; empty for none (a leading dot marks a hidden name).
    static QString ExtensionOf(const QString& name);

    // Cheap: interns the extension, no MIME look-up yet. Any thread.
    std::uint32_t IndexForExtension(const QString& extension);
    std::uint32_t IndexForFileName(const QString& name) {
        return IndexForExtension(ExtensionOf(name));
    }
    // The localized type name; kUncached needs the row's name. Any thread.
    QString Comment(std::uint32_t index, const QString& name = {});
    // User-interface thread only.
    QIcon Icon(std::uint32_t index, const QString& name = {});

private:
    struct Kind {
        QString extension;  // lower case, without the dot
        QString comment;
        QIcon icon;
        bool commentResolved = false;
        bool iconResolved = false;
    };

    TypeCache();
    // The value of a cached kind, resolved on first use; nothing for a kind past the cache.
    template <typename Value>
    std::optional<Value> FromCache(std::uint32_t index, bool Kind::*resolved, Value Kind::*value,
                                   void (*resolve)(Kind&, std::uint32_t));
    static void ResolveComment(Kind& kind, std::uint32_t index);
    static void ResolveIcon(Kind& kind, std::uint32_t index);

    static constexpr std::uint32_t kMaxExtensions = 4096;
    std::mutex mutex_;  // guards kinds_ and byExtension_
    std::vector<Kind> kinds_;
    QHash<QString, std::uint32_t> byExtension_;
};

}  // namespace platform::filelist
