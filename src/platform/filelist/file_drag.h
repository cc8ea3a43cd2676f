// File lists carried by drag and drop: what a list accepts and what it hands on.
#pragma once

#include <QStringList>

class QMimeData;

namespace platform::filelist {

// The local paths of a drag, or nothing when it carries anything but local files.
QStringList LocalFilePaths(const QMimeData* data);

}  // namespace platform::filelist
