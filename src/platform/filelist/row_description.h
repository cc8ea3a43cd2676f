// What a screen reader says of a row beside its name (DescribeRow), from the model's texts.
#pragma once

#include <QString>

namespace platform::filelist {

class FileModel;

QString RowDescription(const FileModel& model, int row);

}  // namespace platform::filelist
