// A compiled HTML help file opened for reading its objects (pages, pictures, style sheets).
// Only the viewer's own process reads one: the library that decodes them has faults that
// damaged files reach.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>
#include <optional>
#include <string>

#include "platform/help/viewer/chm_system_file.h"

struct chmFile;

namespace platform::help {

class ChmArchive {
public:
    // The file at `path` (the system's bytes); nullptr when it is missing, is no compiled help
    // file, is cut short, or names no default topic that can be read.
    static std::unique_ptr<ChmArchive> Open(const std::string& path);
    // The same checks on a file held in memory (for reading many generated files).
    static std::unique_ptr<ChmArchive> FromBytes(QByteArrayView bytes);
    ~ChmArchive();
    ChmArchive(const ChmArchive&) = delete;
    ChmArchive& operator=(const ChmArchive&) = delete;

    // The object at `objectPath` ("/index.html"; lookup ignores case, as the file format
    // does); nothing when it is absent or cannot be read whole.
    std::optional<QByteArray> Read(const QString& objectPath) const;

    const ChmSystemInfo& SystemInfo() const { return system_; }

private:
    explicit ChmArchive(chmFile* file);
    static std::unique_ptr<ChmArchive> Check(std::unique_ptr<ChmArchive> archive);
    bool IsWhole() const;

    chmFile* file_;
    ChmSystemInfo system_;
};

}  // namespace platform::help
