#include "fileops/move.h"

#include "fileops/destination_chooser.h"
#include "fileops/folder_move.h"
#include "fileops/long_call.h"
#include "fileops/path_guards.h"
#include "fileops/selected_items.h"
#include "platform/files.h"

namespace vireo {
namespace {

constexpr char kProgressText[] = "Déplacement des fichiers en cours...";
constexpr char kErrorTitle[] = "Erreur!";
constexpr char kFilePrefix[] = "Le Fichier ";
constexpr char kFileNotMoved[] = "\rn'a pu être déplacé. Il est peut-être en cours d'utilisation";
constexpr char kDoneTitle[] = "Déplacement de fichiers";
constexpr char kDone[] = "Le Déplacement des fichiers sélectionnés est terminé";

// Each runs on the walk's worker: the long calls below run there at once.
void MoveFolderItem(const DestinationWalk& walk, const WalkItem& item) {
    const std::string target = walk.destination + item.name + platform::PathSeparator();
    // A drive is never emptied by a move, and a folder is never moved onto or into itself:
    // the delete that follows the copy would take the only copy with it.
    if (walk.sourceFolder.empty() || IsDriveRoot(item.path, walk.driveRoots) ||
        IsSameOrInside(item.path, target)) {
        ShowFolderNotMoved(item.name);
        return;
    }
    if (!MayMergeInto(target, item.name)) {
        return;
    }
    if (!MoveFolderTree(item.path, walk.destination, target)) {
        ShowFolderNotMoved(item.name);
    }
}

void MoveFileItem(const DestinationWalk& walk, const WalkItem& item) {
    const std::string target = walk.destination + item.name;
    const bool moved = !walk.sourceFolder.empty() &&
                       RunLongFileCall([&] { return platform::MovePath(item.path, target); });
    if (!moved) {
        ShowWalkMessage(kErrorTitle, kFilePrefix + item.name + kFileNotMoved,
                        platform::MessageIcon::Error);
    }
}

}  // namespace

void MoveSelection(PanelPair panel) {
    WalkToChosenDestination(panel, kProgressText, kDoneTitle, kDone,
                            [](const DestinationWalk& walk, const WalkItem& item) {
                                if (IsFolderItem(item)) {
                                    MoveFolderItem(walk, item);
                                } else if (IsFileItem(item)) {
                                    MoveFileItem(walk, item);
                                }
                            });
}

}  // namespace vireo
