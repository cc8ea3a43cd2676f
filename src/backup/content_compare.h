// The compare by content ("Par contenu"): the pairs of files of equal size are read on both
// sides and told apart by their bytes' hash rather than by their times.
#pragma once

#include "backup/compare.h"
#include "backup/progress.h"

namespace backup {

// Reads every pair of files of equal size (empty ones need no reading) and sets its states:
// "identique" for the same bytes whatever the times; otherwise the times tell which is newer,
// and "contenu différent" when they are the same; "illisible" when a side cannot be read. Pairs
// of other sizes keep what the times said. False when `progress` was asked to stop.
bool CompareContents(Comparison& comparison, Progress& progress);

}  // namespace backup
