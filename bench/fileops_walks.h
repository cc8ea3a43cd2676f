// The program's own commands walking a selection of many files in a real main window, beside
// the tools doing the same items.
#pragma once

#include <string>

namespace fileops_bench {

// Copy, move, delete and recycle of every file of a folder of 20,000 files of 4 KiB, selected
// with select-all in the left list, through the commands with scripted dialogs answering;
// against cp, mv, rm and gio trash given the same files. The move also runs from `memory` (a
// memory file system apart from `disk`; "" when there is none) to the disk. `only` names one
// walk ("copy", "move", "move-across", "delete", "recycle") or is empty or "walks" for all;
// each side runs `runs` times. Needs the toolkit started.
void CompareWalks(const std::string& disk, const std::string& memory, const std::string& only,
                  int runs);

}  // namespace fileops_bench
