// What a screen reader says of a row beside its name, the same on both systems; the texts of the
// cells are each system's own.
#pragma once

#include <array>
#include <string>

#include "platform/filelist.h"
#include "platform/filelist/core/columns.h"
#include "platform/filelist/core/row.h"

namespace platform::filelist {

// "Taille : 2,9 Ko, Type : image JPEG, Modifié le : 18/12/2024 10:32", leaving out the empty
// columns, then the mark's text when the row has one; "Dossier parent" for the ".." row.
// `cells` holds the row's texts, by column.
std::string DescribeRow(const Row& row, const std::array<std::string, kColumnCount>& cells,
                        const FileListMark* mark);

}  // namespace platform::filelist
