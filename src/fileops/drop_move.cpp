#include "app/ids.h"
#include "app/state.h"
#include "fileops/folder_move.h"
#include "fileops/long_call.h"
#include "fileops/move.h"
#include "fileops/path_guards.h"
#include "fileops/progress_window.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/filelist.h"
#include "platform/files.h"
#include "platform/statusbar.h"

namespace vireo {
namespace {

constexpr char16_t kProgressText[] = u"Déplacement des fichiers en cours...";
constexpr char16_t kExistsTitle[] = u"FICHIER EXISTANT";
constexpr char16_t kFilePrefix[] = u"Le fichier ";
constexpr char16_t kExists[] = u" existe déjà, voulez-vous le remplacer ?";
constexpr char16_t kErrorTitle[] = u"ERREUR";
constexpr char16_t kNotMoved[] = u" n'a pu être déplacé.";
constexpr int kStatusField = 2;

bool MayReplaceFile(const QString& name) {
    return platform::ShowMessageBox(
               QString::fromUtf16(kExistsTitle),
               QString::fromUtf16(kFilePrefix) + name + QString::fromUtf16(kExists),
               platform::MessageIcon::Question,
               platform::MessageButtons::YesNo) == platform::kAnswerYes;
}

void ShowFileNotMoved(const QString& name) {
    platform::ShowMessageBox(QString::fromUtf16(kErrorTitle),
                             QString::fromUtf16(kFilePrefix) + name + QString::fromUtf16(kNotMoved),
                             platform::MessageIcon::Error);
}

void DropFile(const QString& source, const QString& folder) {
    const QString name = LastComponent(source);
    // The drive list is no folder: a target there would have no folder part.
    if (folder.isEmpty()) {
        ShowFileNotMoved(name);
        return;
    }
    const QString target = folder + name;
    // Dropped where it already is; replacing it would only lose it.
    if (IsSameItem(source, target)) {
        return;
    }
    bool moved = false;
    if (platform::PathKind(target) != platform::kPathMissing) {
        if (!MayReplaceFile(name)) {
            return;
        }
        moved = RunLongFileCall([&] { return platform::MovePathReplacing(source, target); });
    } else {
        moved = RunLongFileCall([&] { return platform::MovePath(source, target); });
    }
    if (!moved) {
        ShowFileNotMoved(name);
    }
}

void DropFolder(const QString& dropped, const QString& folder) {
    const QString source = WithoutTrailingSeparator(dropped);
    const QString name = LastComponent(source);
    // A dropped drive has no name of its own; its path is the only thing to call it by.
    if (name.isEmpty() || IsDriveRoot(source)) {
        ShowFolderNotMoved(name.isEmpty() ? source : name);
        return;
    }
    if (folder.isEmpty()) {
        ShowFolderNotMoved(name);
        return;
    }
    const QString target = folder + name + platform::PathSeparator();
    if (IsSameItem(source, target)) {
        return;
    }
    if (IsSameOrInside(source, target)) {
        ShowFolderNotMoved(name);
        return;
    }
    if (!MayMergeInto(target, name)) {
        return;
    }
    if (!MoveFolderTree(source, folder, target)) {
        ShowFolderNotMoved(name);
    }
}

}  // namespace

void DropMove(int list) {
    const QString folder = platform::FileListFolder(list);
    const QString dropped = platform::DroppedFiles();
    const QString progressText = QString::fromUtf16(kProgressText);
    CurrentProgressWindow = ShowProgressWindow(progressText);
    platform::SetStatusFieldText(ids::kMainStatusBar, kStatusField, progressText,
                                 platform::kFieldRaised);
    for (const QString& entry : dropped.split(QLatin1Char('\n'))) {
        const long long kind = platform::PathKind(entry);
        if (kind == platform::kPathFolder) {
            DropFolder(entry, folder);
        } else if (kind != platform::kPathMissing) {
            DropFile(entry, folder);
        }
    }
    CloseProgressWindow(CurrentProgressWindow);
    platform::SetStatusFieldText(ids::kMainStatusBar, kStatusField, QString(),
                                 platform::kFieldRaised);
}

}  // namespace vireo
