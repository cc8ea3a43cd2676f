#include "fileops/delete_recycle.h"

#include "app/ids.h"
#include "fileops/long_call.h"
#include "fileops/path_guards.h"
#include "fileops/progress_window.h"
#include "fileops/selected_items.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/statusbar.h"

namespace vireo {
namespace {

constexpr char16_t kConfirmTitle[] = u"Confirmez";
constexpr char16_t kAskDeleteAll[] =
    u"Voulez-vous réellement supprimer tous les fichiers sélectionnés ?";
constexpr char16_t kAskDelete[] = u"Voulez-vous réellement supprimer les fichiers sélectionnés ?";
constexpr char16_t kAskRecycleAll[] =
    u"Voulez-vous réellement envoyer tous les fichiers sélectionnés à la corbeille ?";
constexpr char16_t kAskRecycle[] =
    u"Voulez-vous réellement envoyer les fichiers sélectionnés à la corbeille ?";
constexpr char16_t kDeleteStatus[] = u"Suppression de fichiers en cours...";
constexpr char16_t kRecycleStatus[] = u"Envoi de fichiers à la corbeille";
constexpr char16_t kDeleteProgress[] = u"Suppression de fichiers en cours...";
constexpr char16_t kRecycleProgress[] = u"Envoi de fichiers à la corbeille...";
constexpr char16_t kErrorTitle[] = u"Erreur!";
constexpr char16_t kFolderPrefix[] = u"Le Dossier ";
constexpr char16_t kFilePrefix[] = u"Le Fichier ";
constexpr char16_t kNotRemoved[] =
    u"\rn'a pu être supprimé. Il est peut-être en cours d'utilisation";
constexpr char16_t kAllFiles[] = u"*.*";
constexpr int kStatusField = 2;

struct RemovalCommand {
    int command;
    const char16_t* question;
    const char16_t* status;
    void (*operation)(int pathField, int list);
};

constexpr RemovalCommand kRemovalCommands[] = {
    {ids::kCmdLeftDelete, kAskDeleteAll, kDeleteStatus, DeleteSelection},
    {ids::kCmdLeftRecycle, kAskRecycleAll, kRecycleStatus, RecycleSelection},
    {ids::kCmdRightDelete, kAskDeleteAll, kDeleteStatus, DeleteSelection},
    {ids::kCmdRightRecycle, kAskRecycleAll, kRecycleStatus, RecycleSelection},
    {ids::kCmdDelete, kAskDelete, kDeleteStatus, DeleteSelection},
    {ids::kCmdRecycle, kAskRecycle, kRecycleStatus, RecycleSelection},
};

const RemovalCommand* RemovalCommandOf(int command) {
    for (const RemovalCommand& entry : kRemovalCommands) {
        if (entry.command == command) {
            return &entry;
        }
    }
    return nullptr;
}

void ShowNotRemoved(const QString& text) {
    platform::ShowMessageBox(QString::fromUtf16(kErrorTitle),
                             text + QString::fromUtf16(kNotRemoved), platform::MessageIcon::Error);
}

// A drive-list row or a mount point is a whole drive; its content is never removed.
bool IsRemovable(const QString& folder, const WalkItem& item) {
    return !folder.isEmpty() && !IsDriveRoot(item.path);
}

void DeleteItem(const QString& folder, const WalkItem& item) {
    if (IsFolderItem(item)) {
        const bool removed = IsRemovable(folder, item) && RunLongFileCall([&] {
                                 return platform::DeleteTree(
                                     item.path, QString::fromUtf16(kAllFiles),
                                     platform::kTreeRecurse | platform::kTreeClearAttributes);
                             });
        if (!removed) {
            ShowNotRemoved(QString::fromUtf16(kFolderPrefix) + item.name);
        }
    } else if (IsFileItem(item)) {
        const bool removed = IsRemovable(folder, item) && RunLongFileCall([&] {
                                 return platform::DeleteOneFile(item.path, true);
                             });
        if (!removed) {
            ShowNotRemoved(QString::fromUtf16(kFilePrefix) + item.name);
        }
    }
}

}  // namespace

void RunRemovalCommand(int command, PanelPair panel) {
    const RemovalCommand* entry = RemovalCommandOf(command);
    if (entry == nullptr) {
        return;
    }
    const int answer = platform::ShowMessageBox(
        QString::fromUtf16(kConfirmTitle), QString::fromUtf16(entry->question),
        platform::MessageIcon::Question, platform::MessageButtons::YesNo);
    if (answer == platform::kAnswerYes) {
        platform::SetStatusFieldText(ids::kMainStatusBar, kStatusField,
                                     QString::fromUtf16(entry->status), platform::kFieldRaised);
        entry->operation(panel.pathField, panel.list);
    }
    platform::SetStatusFieldText(ids::kMainStatusBar, kStatusField, QString(),
                                 platform::kFieldRaised);
}

void DeleteSelection(int pathField, int list) {
    const QString folder = platform::ControlText(pathField);
    CurrentProgressWindow = ShowProgressWindow(QString::fromUtf16(kDeleteProgress));
    for (const WalkItem& item : SelectedItems(list, folder)) {
        DeleteItem(folder, item);
    }
    CloseProgressWindow(CurrentProgressWindow);
}

void RecycleSelection(int pathField, int list) {
    const QString folder = platform::ControlText(pathField);
    CurrentProgressWindow = ShowProgressWindow(QString::fromUtf16(kRecycleProgress));
    for (const WalkItem& item : SelectedItems(list, folder)) {
        if (!IsRemovable(folder, item) || !RecyclePath(item.path)) {
            ShowNotRemoved(item.name);
        }
    }
    CloseProgressWindow(CurrentProgressWindow);
}

bool RecyclePath(const QString& path) {
    return RunLongFileCall([&] { return platform::TrashPath(path); });
}

}  // namespace vireo
