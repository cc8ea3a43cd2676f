/*
 * Finds the copies of a panel's selected file and acts on the one chosen in the versions window.
 * ShowFileVersions turns the row into a query, opens the window in its waiting state and starts a
 * background job; TakeFoundVersions later hands the list over to the window. The actions then ask
 * the window for its chosen version, which is null until a list is shown.
 */
#include "commands/versions_command.h"

#include <cstdint>
#include <memory>
#include <optional>

#include "app/ids.h"
#include "app/selection.h"
#include "backup/backup_paths.h"
#include "backup/compare.h"
#include "backup/latest_job.h"
#include "backup/versions.h"
#include "commands/compare_command.h"
#include "commands/tool_windows.h"
#include "commands/versions_window.h"
#include "fileops/copy.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/filelist.h"
#include "platform/log.h"
#include "platform/shell.h"

namespace vireo {
namespace {

constexpr char kTitle[] = "Versions de ce fichier";
constexpr char kNotAFile[] = "Choisissez un fichier : un dossier n'a pas de versions.";
constexpr char kNotInBackupBefore[] = "Le fichier « ";
constexpr char kNotInBackupMiddle[] = " » n'est dans aucune sauvegarde du profil (";
constexpr char kNotInBackupAfter[] =
    ").\rPour un fichier du dossier actuel, comparez d'abord son dossier (panneau de droite) avec "
    "le même dossier dans une sauvegarde (panneau de gauche).";
constexpr char kErrorTitle[] = "Erreur!";
constexpr char kCannotOpen[] = "Impossible d'ouvrir ";
constexpr char kOpenFile[] = "open file";
constexpr char kNoRightFolder[] =
    "Le panneau de droite montre la liste des lecteurs : ouvrez-y le dossier où copier cette "
    "version.";

using VersionsJob = backup::LatestJob<backup::VersionList>;

// The work looking for the versions shown, and its number (user-interface thread only).
std::unique_ptr<VersionsJob> gJob;
// The number of the latest search; only its result is taken, so choosing another file leaves the
// former file's list unused.
std::uint64_t gNumber = 0;

// Makes the job at first use; its callback runs on the work's thread and only posts an event.
VersionsJob& Job() {
    if (!gJob) {
        gJob =
            std::make_unique<VersionsJob>([](std::uint64_t) { PostWorkDone(ids::kVersionsWork); });
    }
    return *gJob;
}

// The query for the file at `path`: a copy in a set, or a live file that the compare pairs.
std::optional<backup::VersionQuery> QueryFor(const std::string& path) {
    // The backup folder is tried first. A live file can be placed only through the two roots of a
    // compare, so without one it gets no query.
    std::optional<backup::VersionQuery> query =
        backup::QueryForBackupFile(Profile.BackupFolder, path);
    if (!query && CurrentComparison) {
        query = backup::QueryForLiveFile(Profile.BackupFolder,
                                         CurrentComparison->RootPath(backup::Side::Left),
                                         CurrentComparison->RootPath(backup::Side::Right), path);
    }
    if (query) {
        // Both kinds of query take the compare's current options, so "identical" means the same in
        // this window as in the compare.
        const backup::CompareOptions options = ChosenCompareOptions();
        query->time = options.time;
        query->byContent = options.byContent;
    }
    return query;
}

}  // namespace

void ShowFileVersions(PanelPair panel) {
    const int row = FirstSelectedItem(panel.list);
    // The row found must itself be marked as selected; otherwise nothing happens, without a
    // message.
    if (row < 0 || (platform::FileListRowState(panel.list, row) & platform::kItemSelected) == 0) {
        return;
    }
    const std::string name = platform::FileListRowName(panel.list, row);
    if ((platform::FileListRowState(panel.list, row) & platform::kItemFile) == 0) {
        // The dot entries are passed over in silence; other rows that are not files get the
        // explanation.
        if (!IsDotEntry(name)) {
            platform::ShowMessageBox(kTitle, kNotAFile, platform::MessageIcon::Information);
        }
        return;
    }
    const std::string path = ItemPath(PanelFolder(panel.list), name);
    const std::optional<backup::VersionQuery> query = QueryFor(path);
    if (!query) {
        platform::ShowMessageBox(kTitle,
                                 kNotInBackupBefore + name + kNotInBackupMiddle +
                                     Profile.BackupFolder + kNotInBackupAfter,
                                 platform::MessageIcon::Information);
        return;
    }
    // Named as the search names it: below the backup folder, or the whole path of a live file.
    OpenVersionsWindow(path, backup::RelativeBelow(Profile.BackupFolder, path).value_or(path));
    // The query is captured by value, as the work goes on after this function has returned. The
    // window is opened before the start, so it already says that the search is running when the
    // result comes.
    gNumber = Job().Start([query = *query](backup::Progress& progress) {
        return backup::FindVersions(query, progress);
    });
}

void OpenChosenVersion() {
    // Points into the list the window holds, so it is good only while that list is shown.
    const backup::Version* version = ChosenVersion();
    if (version == nullptr) {
        return;
    }
    // Zero means the file was opened; other values go to the log with the full path, while the
    // message gives just the name.
    if (const int error = platform::ShellOpenFileError(version->path)) {
        platform::LogFailure(platform::LogArea::Open, kOpenFile, version->path, error);
        platform::ShowMessageBox(kErrorTitle, kCannotOpen + version->name,
                                 platform::MessageIcon::Error);
    }
}

void ShowChosenVersionFolder() {
    if (const backup::Version* version = ChosenVersion()) {
        ShowItemInLeftPanel(version->path);
    }
}

void CopyChosenVersionToRightPanel() {
    const backup::Version* version = ChosenVersion();
    if (version == nullptr) {
        return;
    }
    // An empty folder means the panel shows the list of drives, which cannot receive a copy.
    const std::string destination = platform::FileListFolder(kRightPanel.list);
    if (destination.empty()) {
        platform::ShowMessageBox(kTitle, kNoRightFolder, platform::MessageIcon::Information);
        return;
    }
    // A copy: the walk's questions and messages may let the window close meanwhile.
    const std::string source = version->path;
    CopyFileInto(source, destination);
}

void VersionsTableReport() {
    // Enter and a double click both arrive as RowActivated; other reports of the table are
    // ignored.
    if (platform::EventSubtype() == platform::ControlEventType::RowActivated) {
        OpenChosenVersion();
    }
}

void TakeFoundVersions() {
    // Called after each event as well. Without an open window there is no table to fill, so a
    // waiting result is left where it is.
    if (!gJob || !IsVersionsWindowOpen()) {
        return;
    }
    // Gives a list once the search numbered gNumber has finished, and nothing before that.
    if (std::optional<backup::VersionList> found = gJob->Take(gNumber)) {
        ShowVersionsInWindow(std::make_shared<const backup::VersionList>(std::move(*found)));
    }
}

void CloseFileVersions() {
    // The job itself is kept for the next search; only the work in progress is cancelled.
    if (gJob) {
        gJob->Cancel();
    }
    CloseVersionsWindow();
}

void EndFileVersions() {
    CloseFileVersions();
    // Done last, after the cancel and the closing; TakeFoundVersions does nothing from here on.
    gJob.reset();
}

}  // namespace vireo
