// The path through the real main window: a double click on a folder's row in the left panel,
// until the panel's count field shows the folder's entries (its new text painted). Run in a child
// process of its own, so that accessibility can be on or off from the start.
#pragma once

namespace filelist_bench {

// filelist_bench --window-child <parent-folder/> <folder-name> <entries> <runs>
// Prints "accessibility 0|1", then one line "open <ms> <longest-stall-ms> <resident-MiB>" per
// run after a first, untimed one.
int RunWindowChild(int argc, char** argv);

}  // namespace filelist_bench
