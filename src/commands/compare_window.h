// The compare's own small window: the two folders compared, how far the compare got, the
// number of files in each state, and the options as check boxes ("Par contenu", the daylight
// saving hour, only the rows that differ). Closing it turns the compare off.
#pragma once

#include <optional>
#include <string>

#include "backup/compare.h"

namespace vireo {

// Opens the window, or brings it forward.
void OpenCompareWindow();
bool IsCompareWindowOpen();
void CloseCompareWindow();

void ShowComparedFolders(const std::string& left, const std::string& right);
void ShowCompareStatus(const std::string& text);
// The counts of a compare that finished; nothing while none has.
void ShowCompareCounts(const std::optional<backup::CompareCounts>& counts);

// The options as the check boxes say now (all off while the window is closed).
bool CompareByContentChosen();
bool DaylightShiftChosen();
bool OnlyDifferingChosen();

// The counts' table: a row per state, its words and its number of files ("" while none).
inline constexpr int kCompareCountRows = 8;
std::string CompareCountCell(const std::optional<backup::CompareCounts>& counts, int row,
                             int column);

}  // namespace vireo
