#include "platform/help/viewer/chm_archive.h"

#include <chm_lib.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform::help {

namespace {

// A damaged directory can claim any size; a help page or picture is never near this.
constexpr LONGUINT64 kLargestObject = 64ull * 1024 * 1024;

// The stream that holds the compressed pages, stored uncompressed itself.
constexpr char kCompressedContent[] = "::DataSpace/Storage/MSCompressed/Content";

}  // namespace

std::unique_ptr<ChmArchive> ChmArchive::Open(const std::string& path) {
    struct stat info {};
    if (path.empty() || stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return nullptr;
    }
    chmFile* file = chm_open(path.c_str());
    return file == nullptr ? nullptr : Check(std::unique_ptr<ChmArchive>(new ChmArchive(file)));
}

std::unique_ptr<ChmArchive> ChmArchive::FromBytes(QByteArrayView bytes) {
    // The library reads files by name only; an anonymous file in memory has one under /proc.
    const int memory = memfd_create("help", MFD_CLOEXEC);
    if (memory < 0) {
        return nullptr;
    }
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t step =
            write(memory, bytes.data() + written, static_cast<std::size_t>(bytes.size() - written));
        if (step < 0 && errno == EINTR) {
            continue;
        }
        if (step <= 0) {
            close(memory);
            return nullptr;
        }
        written += step;
    }
    const std::string name = "/proc/self/fd/" + std::to_string(memory);
    chmFile* file = chm_open(name.c_str());
    // The library holds a descriptor of its own, which keeps the anonymous file alive.
    close(memory);
    return file == nullptr ? nullptr : Check(std::unique_ptr<ChmArchive>(new ChmArchive(file)));
}

std::unique_ptr<ChmArchive> ChmArchive::Check(std::unique_ptr<ChmArchive> archive) {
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

ChmArchive::ChmArchive(chmFile* file) : file_(file) {}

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
