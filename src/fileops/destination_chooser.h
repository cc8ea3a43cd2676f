// The folder chooser of copy and move, which remembers the last destination confirmed.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/selection.h"
#include "app/state.h"

namespace vireo {

// Opens the chooser on LastDestinationFolder, or on `sourceFolder` while none was confirmed;
// returns the chosen folder ending with the separator, "" when cancelled. Remembering the
// choice is left to the caller, which does it once the walk is about to begin.
std::string ChooseDestination(const std::string& sourceFolder);

// What every item of a walk to the chosen destination shares, fixed before the walk begins.
struct DestinationWalk {
    std::string sourceFolder;  // the panel's folder; "" for the drive list
    std::string destination;   // the chosen folder, ending with the separator
    std::vector<std::string> driveRoots;
};

// The run that copy and move share: the chooser, then (unless cancelled) the progress window
// with `progressText`, LastDestinationFolder set, the main window disabled while `visit` walks
// the selected items, and everything restored before the completion message `doneTitle` /
// `doneText`. The visits run one after the other on the walk's worker (RunWalk).
using DestinationVisit = std::function<void(const DestinationWalk& walk, const WalkItem& item)>;
void WalkToChosenDestination(PanelPair panel, const std::string& progressText,
                             const std::string& doneTitle, const std::string& doneText,
                             const DestinationVisit& visit);
// The same run from the progress window on, to the destination `walk` names, over `items`
// taken beforehand; LastDestinationFolder stays as it is.
void WalkToDestination(const DestinationWalk& walk, const std::vector<WalkItem>& items,
                       const std::string& progressText, const std::string& doneTitle,
                       const std::string& doneText, const DestinationVisit& visit);

}  // namespace vireo
