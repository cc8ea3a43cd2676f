// The folder chooser of copy and move, which remembers the last destination confirmed.
#pragma once

#include <functional>
#include <string>

#include "app/selection.h"
#include "app/state.h"

namespace vireo {

// Opens the chooser on LastDestinationFolder, or on `sourceFolder` while none was confirmed;
// returns the chosen folder ending with the separator, "" when cancelled. Remembering the
// choice is left to the caller, which does it once the walk is about to begin.
std::string ChooseDestination(const std::string& sourceFolder);

// The run that copy and move share: the chooser, then (unless cancelled) the progress window
// with `progressText`, LastDestinationFolder set, the main window disabled while `visit` walks
// the selected items, and everything restored before the completion message `doneTitle` /
// `doneText`.
using DestinationVisit = std::function<void(const std::string& sourceFolder, const WalkItem& item,
                                            const std::string& destination)>;
void WalkToChosenDestination(PanelPair panel, const std::string& progressText,
                             const std::string& doneTitle, const std::string& doneText,
                             const DestinationVisit& visit);

}  // namespace vireo
