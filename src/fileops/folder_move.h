// The folder step shared by the move command and the drop: question, move, report. Made for
// the walks' worker (RunWalk); elsewhere each part runs as a plain call.
#pragma once

#include <string>

namespace vireo {

// Asks "DOSSIER EXISTANT" when `target` exists; true when the move may go on.
bool MayMergeInto(const std::string& target, const std::string& name);
// Moves folder `source` to `target` (the folder itself, ending with the separator) inside the
// existing folder `destination`. 0 when the whole tree arrived, the source then gone except for
// files that resisted deletion, which stay where they were (the cause logged); otherwise the
// first error met. Inside a walk, notes the target as placed by it (NotePlacedByThisWalk).
int MoveFolderTreeError(const std::string& source, const std::string& destination,
                        const std::string& target);
// "ERREUR": the folder could not be moved.
void ShowFolderNotMoved(const std::string& name);

}  // namespace vireo
