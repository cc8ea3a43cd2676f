/*
 * Picks the default topic, title and contents file out of the bytes of a /#SYSTEM object.
 * ParseChmSystemFile skips the version and walks the records, each a code and a length of two
 * bytes followed by that many bytes of text, which RecordText decodes.
 */
#include "platform/help/viewer/chm_system_file.h"

#include <cstdint>

#include "platform/help/viewer/help_text.h"

namespace platform::help {

namespace {

// Record codes of /#SYSTEM, as the help compilers write them.
constexpr std::uint16_t kContentsFileCode = 0;
constexpr std::uint16_t kDefaultTopicCode = 2;
constexpr std::uint16_t kTitleCode = 3;

constexpr qsizetype kVersionSize = 4;
constexpr qsizetype kRecordHeaderSize = 4;

// The bytes 02 01 give 0x0102. Going through unsigned char keeps bytes from 0x80 up from being
// sign-extended into the result. The caller makes sure that at + 1 lies inside the data.
std::uint16_t ReadLittleEndian16(const QByteArray& data, qsizetype at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(data[at]) |
                                      (static_cast<unsigned char>(data[at + 1]) << 8));
}

// Record texts are zero-terminated inside their record, but not every compiler writes the
// terminator.
QString RecordText(const QByteArray& record) {
    const qsizetype end = record.indexOf('\0');
    return DecodeChmText(end < 0 ? record : record.left(end));
}

}  // namespace

ChmSystemInfo ParseChmSystemFile(const QByteArray& data) {
    ChmSystemInfo info;
    qsizetype at = kVersionSize;
    while (at + kRecordHeaderSize <= data.size()) {
        const std::uint16_t code = ReadLittleEndian16(data, at);
        const std::uint16_t length = ReadLittleEndian16(data, at + 2);
        at += kRecordHeaderSize;
        // The length comes from the file, so it is checked before the record is cut out.
        if (at + length > data.size()) {
            break;
        }
        const QByteArray record = data.mid(at, length);
        at += length;
        switch (code) {
            case kContentsFileCode:
                info.contentsFile = RecordText(record);
                break;
            case kDefaultTopicCode:
                info.defaultTopic = RecordText(record);
                break;
            case kTitleCode:
                info.title = RecordText(record);
                break;
            default:
                break;
        }
    }
    // ChmArchive::Check puts its own slash in front, so "/index.html" is kept as "index.html".
    while (info.defaultTopic.startsWith(u'/')) {
        info.defaultTopic.remove(0, 1);
    }
    return info;
}

}  // namespace platform::help
