// The help file the build compiles, for the help viewer's tests.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>
#include <string>
#include <vector>

namespace help_testing {

inline std::string BuiltHelpFile() {
    return qEnvironmentVariable("KV_BINARY_DIR").toStdString() + "/help/Aide Korvel Tessaro.chm";
}

inline QByteArray BuiltHelpBytes() {
    QFile file(QFile::decodeName(BuiltHelpFile().c_str()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct UnreadableFile {
    const char* name;
    QByteArray content;
};

// Files that are no help file a viewer can show: the reader refuses them all.
inline std::vector<UnreadableFile> UnreadableHelpFiles() {
    const QByteArray built = BuiltHelpBytes();
    return {
        {"Empty", QByteArray()},
        {"Text", "Ceci n'est pas un fichier d'aide.\n"},
        {"HeaderOnly", built.left(96)},
        {"FirstHalf", built.left(built.size() / 2)},
        {"AllButTheTail", built.chopped(512)},
    };
}

// The help file with the block length of its compressed pages' reset table made 0, which the
// help file library divides by when it reads a page (it ends the reading process with SIGFPE).
// The table is found by its fixed fields: version 2, 8-byte entries, entries at offset 40.
inline QByteArray HelpFileThatCrashesTheReader() {
    QByteArray bytes = BuiltHelpBytes();
    const QByteArray head("\x02\0\0\0", 4);
    const QByteArray fields("\x08\0\0\0\x28\0\0\0", 8);
    constexpr qsizetype kBlockLengthAt = 32;
    for (qsizetype at = bytes.indexOf(head); at >= 0; at = bytes.indexOf(head, at + 1)) {
        if (at + kBlockLengthAt + 8 <= bytes.size() && bytes.mid(at + 8, 8) == fields &&
            qFromLittleEndian<quint64>(bytes.constData() + at + kBlockLengthAt) == 0x8000) {
            qToLittleEndian<quint64>(0, bytes.data() + at + kBlockLengthAt);
            return bytes;
        }
    }
    return {};
}

}  // namespace help_testing
