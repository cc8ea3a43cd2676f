#include "platform/help/chm_archive.h"

#include <chm_lib.h>

#include <QFile>
#include <QFileInfo>

namespace platform::help {

namespace {

// A damaged directory can claim any size; a help page or picture is never near this.
constexpr LONGUINT64 kLargestObject = 64ull * 1024 * 1024;

// The stream that holds the compressed pages, stored uncompressed itself.
constexpr char kCompressedContent[] = "::DataSpace/Storage/MSCompressed/Content";

}  // namespace

std::unique_ptr<ChmArchive> ChmArchive::Open(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        return nullptr;
    }
    chmFile* file = chm_open(QFile::encodeName(path).constData());
    if (file == nullptr) {
        return nullptr;
    }
    std::unique_ptr<ChmArchive> archive(new ChmArchive(file, path));
    const std::optional<QByteArray> system = archive->Read(QStringLiteral("/#SYSTEM"));
    if (!system) {
        return nullptr;
    }
    archive->system_ = ParseChmSystemFile(*system);
    const QString& topic = archive->system_.defaultTopic;
    // A topic such as "page.html#part" names the page before the fragment.
    const QString topicPage = topic.left(topic.indexOf(u'#'));
    if (topicPage.isEmpty() || !archive->Read(u'/' + topicPage) || !archive->IsWhole()) {
        return nullptr;
    }
    return archive;
}

ChmArchive::ChmArchive(chmFile* file, const QString& path) : file_(file), path_(path) {}

ChmArchive::~ChmArchive() {
    chm_close(file_);
}

// A file cut short (an interrupted copy or download) may still show its first page but fail
// on later ones; its compressed stream then ends past the end of the file. Reading the last
// byte of the stream finds this without reading the stream.
bool ChmArchive::IsWhole() const {
    chmUnitInfo unit{};
    if (chm_resolve_object(file_, kCompressedContent, &unit) != CHM_RESOLVE_SUCCESS ||
        unit.length == 0) {
        return true;
    }
    unsigned char last = 0;
    return chm_retrieve_object(file_, &unit, &last, unit.length - 1, 1) == 1;
}

std::optional<QByteArray> ChmArchive::Read(const QString& objectPath) const {
    chmUnitInfo unit{};
    const QByteArray name = objectPath.toUtf8();
    if (chm_resolve_object(file_, name.constData(), &unit) != CHM_RESOLVE_SUCCESS) {
        return std::nullopt;
    }
    if (unit.length > kLargestObject) {
        return std::nullopt;
    }
    QByteArray data(static_cast<qsizetype>(unit.length), Qt::Uninitialized);
    if (unit.length == 0) {
        return data;
    }
    const LONGINT64 read =
        chm_retrieve_object(file_, &unit, reinterpret_cast<unsigned char*>(data.data()), 0,
                            static_cast<LONGINT64>(unit.length));
    if (read != static_cast<LONGINT64>(unit.length)) {
        return std::nullopt;
    }
    return data;
}

}  // namespace platform::help
