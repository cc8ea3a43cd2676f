#include "fileops/move.h"

#include "fileops/destination_chooser.h"
#include "fileops/folder_move.h"
#include "fileops/long_call.h"
#include "fileops/path_guards.h"
#include "fileops/selected_items.h"
#include "platform/dialogs.h"
#include "platform/files.h"

namespace vireo {
namespace {

constexpr char16_t kProgressText[] = u"Déplacement des fichiers en cours...";
constexpr char16_t kErrorTitle[] = u"Erreur!";
constexpr char16_t kFilePrefix[] = u"Le Fichier ";
constexpr char16_t kFileNotMoved[] =
    u"\rn'a pu être déplacé. Il est peut-être en cours d'utilisation";
constexpr char16_t kDoneTitle[] = u"Déplacement de fichiers";
constexpr char16_t kDone[] = u"Le Déplacement des fichiers sélectionnés est terminé";

void MoveFolderItem(const QString& sourceFolder, const WalkItem& item, const QString& destination) {
    const QString target = destination + item.name + platform::PathSeparator();
    // A drive is never emptied by a move, and a folder is never moved onto or into itself:
    // the delete that follows the copy would take the only copy with it.
    if (sourceFolder.isEmpty() || IsDriveRoot(item.path) || IsSameOrInside(item.path, target)) {
        ShowFolderNotMoved(item.name);
        return;
    }
    if (!MayMergeInto(target, item.name)) {
        return;
    }
    if (!MoveFolderTree(item.path, destination, target)) {
        ShowFolderNotMoved(item.name);
    }
}

void MoveFileItem(const QString& sourceFolder, const WalkItem& item, const QString& destination) {
    const QString target = destination + item.name;
    const bool moved = !sourceFolder.isEmpty() &&
                       RunLongFileCall([&] { return platform::MovePath(item.path, target); });
    if (!moved) {
        platform::ShowMessageBox(
            QString::fromUtf16(kErrorTitle),
            QString::fromUtf16(kFilePrefix) + item.name + QString::fromUtf16(kFileNotMoved),
            platform::MessageIcon::Error);
    }
}

}  // namespace

void MoveSelection(int list, int pathField) {
    WalkToChosenDestination(
        list, pathField, QString::fromUtf16(kProgressText), QString::fromUtf16(kDoneTitle),
        QString::fromUtf16(kDone),
        [](const QString& sourceFolder, const WalkItem& item, const QString& destination) {
            if (IsFolderItem(item)) {
                MoveFolderItem(sourceFolder, item, destination);
            } else if (IsFileItem(item)) {
                MoveFileItem(sourceFolder, item, destination);
            }
        });
}

}  // namespace vireo
