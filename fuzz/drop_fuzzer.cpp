// Dropped file lists. Any text/uri-list is read without harm, and a local path of any bytes
// survives its way through a drag: the receiver gets exactly the bytes the sender named.
#include <QMimeData>
#include <QUrl>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/filelist/file_urls.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    QMimeData offered;
    offered.setData(QStringLiteral("text/uri-list"), QByteArray::fromStdString(bytes));
    (void)platform::filelist::LocalFilePaths(&offered);

    const std::string path = "/" + bytes;
    QMimeData dragged;
    dragged.setUrls({platform::filelist::FileUrlOfPath(path)});
    const auto received = platform::filelist::LocalFilePaths(&dragged);
    if (received.size() != 1 || received.front() != path) {
        std::abort();
    }
    return 0;
}
