// What a screen reader says of a row beside its name: the texts of the other columns.
#pragma once

#include <QString>

namespace platform::filelist {

class FileModel;

// "Taille : 2,9 Ko, Type : image JPEG, Modifié le : 18/12/2024 10:32", leaving out the empty
// columns; "Dossier parent" for the ".." row.
QString RowDescription(const FileModel& model, int row);

}  // namespace platform::filelist
