#include <string>
#include <vector>

#include "app/ids.h"
#include "app/state.h"
#include "fileops/folder_move.h"
#include "fileops/long_call.h"
#include "fileops/move.h"
#include "fileops/path_guards.h"
#include "fileops/progress_window.h"
#include "platform/events.h"
#include "platform/filelist.h"
#include "platform/files.h"
#include "platform/statusbar.h"

namespace vireo {
namespace {

constexpr char kProgressText[] = "Déplacement des fichiers en cours...";
constexpr char kExistsTitle[] = "FICHIER EXISTANT";
constexpr char kFilePrefix[] = "Le fichier ";
constexpr char kExists[] = " existe déjà, voulez-vous le remplacer ?";
constexpr char kErrorTitle[] = "ERREUR";
constexpr char kNotMoved[] = " n'a pu être déplacé.";
constexpr int kStatusField = 2;

// What every entry of a drop shares, fixed before the walk begins.
struct DropWalk {
    std::string folder;  // the receiving list's folder; "" for the drive list
    std::vector<std::string> driveRoots;
    std::vector<std::string> entries;
};

// From here on, on the walk's worker.
bool MayReplaceFile(const std::string& name) {
    return ShowWalkMessage(kExistsTitle, kFilePrefix + name + kExists,
                           platform::MessageIcon::Question,
                           platform::MessageButtons::YesNo) == platform::kAnswerYes;
}

void ShowFileNotMoved(const std::string& name) {
    ShowWalkMessage(kErrorTitle, kFilePrefix + name + kNotMoved, platform::MessageIcon::Error);
}

void DropFile(const std::string& source, const std::string& folder) {
    const std::string name = LastComponent(source);
    // The drive list is no folder: a target there would have no folder part.
    if (folder.empty()) {
        ShowFileNotMoved(name);
        return;
    }
    const std::string target = folder + name;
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

void DropFolder(const std::string& dropped, const DropWalk& walk) {
    const std::string& folder = walk.folder;
    const std::string source = WithoutTrailingSeparator(dropped);
    const std::string name = LastComponent(source);
    // A dropped drive has no name of its own; its path is the only thing to call it by.
    if (name.empty() || IsDriveRoot(source, walk.driveRoots)) {
        ShowFolderNotMoved(name.empty() ? source : name);
        return;
    }
    if (folder.empty()) {
        ShowFolderNotMoved(name);
        return;
    }
    const std::string target = folder + name + platform::PathSeparator();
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

void DropEntry(const std::string& entry, const DropWalk& walk) {
    if (entry.empty()) {
        return;
    }
    // A relative path would be resolved against the working directory and a cut-short one
    // would name another item: neither is what the user dropped.
    if (!platform::IsUsablePath(entry)) {
        ShowFileNotMoved(LastComponent(entry));
        return;
    }
    const long long kind = platform::PathKind(entry);
    if (kind == platform::kPathFolder) {
        DropFolder(entry, walk);
    } else if (kind != platform::kPathMissing) {
        DropFile(entry, walk.folder);
    }
}

}  // namespace

void DropMove(PanelPair panel) {
    DropWalk walk;
    walk.folder = platform::FileListFolder(panel.list);
    walk.entries = platform::DroppedFiles();
    walk.driveRoots = platform::DriveRoots();
    const std::string progressText = kProgressText;
    CurrentProgressWindow = ShowProgressWindow(progressText);
    platform::SetStatusFieldText(ids::kMainStatusBar, kStatusField, progressText,
                                 platform::kFieldRaised);
    RunWalk([&] {
        for (const std::string& entry : walk.entries) {
            DropEntry(entry, walk);
        }
    });
    CloseProgressWindow(CurrentProgressWindow);
    platform::SetStatusFieldText(ids::kMainStatusBar, kStatusField, std::string(),
                                 platform::kFieldRaised);
}

}  // namespace vireo
