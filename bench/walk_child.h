// One run of the walk bench: a fresh program process whose real main window walks a selection
// as a user starts it, so that the first walk of the process is the one measured.
#pragma once

#include <string>

namespace walk_bench {

// What the child is told, on its command line after "--walk-child".
struct ChildTask {
    std::string walk;       // "copy", "move", "delete" or "recycle"
    std::string selection;  // the folder the left list shows, every file of it selected
    std::string target;     // the folder the right list shows and copy and move write to
    std::string pristine;   // what the selection is filled from again before a later walk
    int files = 0;          // the files the selection holds
    int walks = 1;          // the first walk, then later ones in the same process
    // The toolkit's own dialogs, answered on the screen (Qt only), instead of the scripted
    // responder.
    bool realDialogs = false;
};

// The walk's key as the user presses it: F5 copy, F6 move, Maj+Suppr delete, Suppr recycle.
bool IsWalkName(const std::string& walk);

// Opens the main window on the selection (the right list on the target), then for each walk:
// the toolbar's select-all, a pause such as a user makes, the walk's key, the chooser or the
// confirmation answered by the dialogs' scripted responder or, with `realDialogs`, the real
// dialogs answered on the screen. Prints "accessibility 0|1" and one line "walk <ms> <ok 0|1>"
// per walk, timed from the moment the dialog was answered until the command returned to the
// loop or, with real dialogs, until the completion message came up (copy and move). Returns
// the process's exit status.
int RunChild(const ChildTask& task, int argc, char** argv);

}  // namespace walk_bench
