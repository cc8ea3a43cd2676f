// File lists carried by drag and drop as file: URLs: what a list accepts and what it hands on.
#pragma once

#include <string>
#include <vector>

class QMimeData;
class QUrl;

namespace platform::filelist {

// The local paths of a drag, one per item, each exactly the bytes its file: URL carries (a
// name that is not UTF-8, or that holds a line feed, stays as it is). Nothing when the drag
// carries anything but file: URLs of this machine. A path is handed on as the URL names it,
// even when it cannot name an item (relative, or holding a zero byte): the receiver refuses it.
std::vector<std::string> LocalFilePaths(const QMimeData* data);

// The file: URL of a local path, its bytes percent-encoded one by one.
QUrl FileUrlOfPath(const std::string& path);

}  // namespace platform::filelist
