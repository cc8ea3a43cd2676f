// The compare's marks on the rows of both lists: each row's state in its accessible
// description and, but for identical rows, in the colour of its name; the filter of the rows
// that differ.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "backup/compare.h"
#include "backup/folder_marks.h"

namespace vireo {

// Marks both lists from `comparison`: a list that shows the compared folder of its side gets
// a mark on each row the compare saw. `onlyDiffering` leaves the other rows out.
void ShowCompareMarks(const std::shared_ptr<const backup::Comparison>& comparison,
                      bool onlyDiffering);
// Only the rows that differ in both lists, or every row again.
void FilterCompareMarks(bool onlyDiffering);
// Both lists without marks nor filter.
void DropCompareMarks();

// What a reader hears of a row's mark: its state's words ("plus récent ici"), for a folder the
// entries below it that differ ("3 différences à l'intérieur"), and a name in another form.
std::string MarkText(const backup::RowMark& mark);

}  // namespace vireo
