// The few facts a compiled help file keeps in its /#SYSTEM object that the viewer needs.
#pragma once

#include <QByteArray>
#include <QString>

namespace platform::help {

struct ChmSystemInfo {
    QString defaultTopic;  // path inside the file, without a leading slash
    QString title;
    QString contentsFile;  // the .hhc, empty when the file has none
};

// Reads the records of a /#SYSTEM object; a damaged record ends the reading with what was
// found before it.
ChmSystemInfo ParseChmSystemFile(const QByteArray& data);

}  // namespace platform::help
