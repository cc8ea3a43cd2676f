// The folder chooser of copy and move, which remembers the last destination confirmed.
#pragma once

#include <QString>

namespace vireo {

// Opens the chooser on LastDestinationFolder, or on `sourceFolder` while none was confirmed;
// returns the chosen folder ending with the separator, "" when cancelled. Remembering the
// choice is left to the caller, which does it once the walk is about to begin.
QString ChooseDestination(const QString& sourceFolder);

}  // namespace vireo
