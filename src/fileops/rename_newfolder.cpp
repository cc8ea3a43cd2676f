#include "fileops/rename_newfolder.h"

#include "commands/panel_events.h"
#include "fileops/file_name_rules.h"
#include "fileops/long_call.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/filelist.h"
#include "platform/files.h"

namespace vireo {
namespace {

constexpr char16_t kRenameTitle[] = u"Renommer";
constexpr char16_t kRenamePrompt[] = u"Saisissez le nouveau nom :";
constexpr char16_t kRenameErrorTitle[] = u"Erreur!";
constexpr char16_t kCannotRename[] = u"Impossible de renommer ";
constexpr char16_t kNewFolderTitle[] = u"Créer un nouveau dossier";
constexpr char16_t kNewFolderPrompt[] = u"Saisissez le nom de votre dossier";
constexpr char16_t kNewFolderErrorTitle[] = u"ERREUR!";
constexpr char16_t kCannotCreate[] = u"Une erreur a empêché la création de votre nouveau dossier.";

void ShowCannotRename(const QString& name) {
    platform::ShowMessageBox(QString::fromUtf16(kRenameErrorTitle),
                             QString::fromUtf16(kCannotRename) + name,
                             platform::MessageIcon::Error);
}

// The new name of the item, or "" when the user gave none. A file keeps its extension; the
// user types only what comes before it.
QString AskNewName(const QString& name, bool isFile) {
    const SplitName split = isFile ? SplitExtension(name) : SplitName{name, QString(), false};
    const QString answer = platform::AskForText(QString::fromUtf16(kRenameTitle),
                                                QString::fromUtf16(kRenamePrompt), split.base);
    if (answer.isEmpty() || !split.hasExtension) {
        return answer;
    }
    return answer + QLatin1Char('.') + split.extension;
}

QString WithoutTrailingSpaces(QString name) {
    while (name.endsWith(QLatin1Char(' '))) {
        name.chop(1);
    }
    return name;
}

}  // namespace

void RenameItem(int list, int pathField) {
    const int row = FirstSelectedItem(list);
    if (row < 0) {
        return;
    }
    const int state = platform::FileListRowState(list, row);
    if ((state & platform::kItemSelected) == 0) {
        return;
    }
    const QString name = platform::FileListRowName(list, row);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) {
        return;
    }
    const bool isFile = (state & platform::kItemFile) != 0;
    if (!isFile && (state & platform::kItemDirectory) == 0) {
        return;
    }
    const QString folder = platform::ControlText(pathField);
    // A drive-list row is a drive, which has no folder to be renamed in.
    if (folder.isEmpty()) {
        ShowCannotRename(name);
        return;
    }
    const QString newName = AskNewName(name, isFile);
    if (newName.isEmpty()) {
        return;
    }
    const QString source = ItemPath(folder, name);
    const QString target = isFile ? folder + newName : folder + newName + platform::PathSeparator();
    // A separator or a dot entry in the name would move the item out of its folder.
    const bool renamed =
        IsPlainName(newName) && RunLongFileCall([&] { return platform::MovePath(source, target); });
    if (!renamed) {
        ShowCannotRename(name);
    }
}

void NewFolder(int list) {
    const QString folder = platform::FileListFolder(list);
    const QString answer = platform::AskForText(QString::fromUtf16(kNewFolderTitle),
                                                QString::fromUtf16(kNewFolderPrompt), QString());
    if (answer.isEmpty()) {
        return;
    }
    // Trailing spaces are dropped by the folder creation itself; what is left must be a name
    // inside the folder, and the drive list is no folder.
    const bool created = !folder.isEmpty() && IsPlainName(WithoutTrailingSpaces(answer)) &&
                         platform::CreateFolder(folder + answer);
    if (!created) {
        platform::ShowMessageBox(QString::fromUtf16(kNewFolderErrorTitle),
                                 QString::fromUtf16(kCannotCreate), platform::MessageIcon::Warning);
    }
}

}  // namespace vireo
