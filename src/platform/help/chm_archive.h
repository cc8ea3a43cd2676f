// A compiled HTML help file opened for reading its objects (pages, pictures, style sheets).
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

#include "platform/help/chm_system_file.h"

struct chmFile;

namespace platform::help {

class ChmArchive {
public:
    // nullptr when the file is missing, is no compiled help file, is cut short, or names no
    // default topic that can be read.
    static std::unique_ptr<ChmArchive> Open(const QString& path);
    ~ChmArchive();
    ChmArchive(const ChmArchive&) = delete;
    ChmArchive& operator=(const ChmArchive&) = delete;

    // The object at `objectPath` ("/index.html"; lookup ignores case, as the file format
    // does); nothing when it is absent or cannot be read whole.
    std::optional<QByteArray> Read(const QString& objectPath) const;

    const ChmSystemInfo& SystemInfo() const { return system_; }
    const QString& Path() const { return path_; }

private:
    ChmArchive(chmFile* file, const QString& path);
    bool IsWhole() const;

    chmFile* file_;
    QString path_;
    ChmSystemInfo system_;
};

}  // namespace platform::help
