// The program-wide values, held in memory for the run and never saved.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "app/ids.h"
#include "platform/types.h"

namespace backup {
class Comparison;
}

namespace vireo {

// A panel as the pair of controls the commands act on.
struct PanelPair {
    int list = 0;
    int pathField = 0;
    friend bool operator==(const PanelPair&, const PanelPair&) = default;
};

inline constexpr PanelPair kLeftPanel{ids::kLeftList, ids::kLeftPath};
inline constexpr PanelPair kRightPanel{ids::kRightList, ids::kRightPath};

struct BackupProfile {
    std::string ProfileName;
    std::string BackupFolder;
};

// The loaded profile (start-up; command 32).
extern BackupProfile Profile;
// Working directory at start + "Korvel Data/Quenlid/"; set once by start-up.
extern std::string ProfileFolder;
// The panel the toolbar acts on; always agrees with toolbar button 19.
extern PanelPair ActivePanel;
// The folder last confirmed in the destination chooser (copy and move); "" at start.
extern std::string LastDestinationFolder;
// The progress window opened last; -1 when none.
extern int CurrentProgressWindow;
// Decoded pictures by image number (0 where a picture failed to decode or is unassigned).
extern std::array<platform::ImageHandle, ids::kImageSlots> IconSet;
extern platform::FontHandle FolderNameFont;
// The compare of the folders the two panels show (the left panel's is its left side), once the
// compare the user turned on ("Comparer les deux panneaux") has finished for them; null while the
// compare is off or has not finished for the folders shown now. The lists' marks show it; the
// versions of a live file and the search's "supprimés depuis" read it.
extern std::shared_ptr<const backup::Comparison> CurrentComparison;

// Back to the values before start-up (tests).
void ResetProgramState();

}  // namespace vireo
