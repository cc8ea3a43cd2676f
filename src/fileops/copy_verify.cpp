#include "fileops/copy_verify.h"

#include <string>
#include <vector>

#include "app/ids.h"
#include "app/selection.h"
#include "backup/verify_copy.h"
#include "fileops/destination_chooser.h"
#include "fileops/failure_log.h"
#include "fileops/long_call.h"
#include "fileops/path_guards.h"
#include "fileops/progress_window.h"
#include "fileops/read_back_seam.h"
#include "fileops/selected_items.h"
#include "fileops/summary_lines.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/windows.h"

namespace vireo {
namespace {

constexpr char kProgressText[] = "Copie et vérification des fichiers en cours...";
constexpr char kErrorTitle[] = "Erreur!";
constexpr char kFolderPrefix[] = "Le Dossier ";
constexpr char kFilePrefix[] = "Le Fichier ";
constexpr char kNotCopied[] = "\rn'a pu être copié. Il est peut-être en cours d'utilisation";
constexpr char kRetryOne[] = "Réessayer la copie de l'élément en échec ?";
constexpr char kRetryManyStart[] = "Réessayer la copie des ";
constexpr char kRetryManyEnd[] = " éléments en échec ?";

constexpr platform::LogArea kLog = platform::LogArea::Copy;
constexpr char kVerifiedCopy[] = "verified copy";
constexpr char kDiffers[] = "the copy read back from the disk differs from the original";

// On the walk's worker: the items that may be copied, each refused one said at once, in walk
// order, as the copy says it.
std::vector<backup::CopyItem> AcceptedCopies(const std::string& sourceFolder,
                                             const std::string& destination,
                                             const std::vector<WalkItem>& items) {
    std::vector<backup::CopyItem> copies;
    for (const WalkItem& item : items) {
        const bool folder = IsFolderItem(item);
        if (!folder && !IsFileItem(item)) {
            continue;
        }
        const std::string target = destination + item.name;
        // A drive-list row is a whole drive, and a folder fed into its own tree would never end.
        const char* refusal = sourceFolder.empty()                          ? kRefusedDriveList
                              : folder && IsSameOrInside(item.path, target) ? kRefusedIntoItself
                                                                            : nullptr;
        if (refusal != nullptr) {
            Refused(refusal, kLog, kVerifiedCopy, item.path, target);
            ShowWalkMessage(kErrorTitle,
                            (folder ? kFolderPrefix : kFilePrefix) + item.name + kNotCopied,
                            platform::MessageIcon::Error);
            continue;
        }
        copies.push_back({item.path, target});
    }
    return copies;
}

// On the walk's worker, in walk order: each failure the summary names leaves its line.
void LogFailure(const backup::VerifyItemReport& report) {
    if (report.differs) {
        Refused(kDiffers, kLog, kVerifiedCopy, report.item.source, report.item.target);
    } else {
        Succeeded(report.error, kLog, kVerifiedCopy, report.item.source, report.item.target);
    }
}

std::string RetryQuestion(std::size_t failed) {
    return failed == 1 ? std::string(kRetryOne)
                       : kRetryManyStart + std::to_string(failed) + kRetryManyEnd;
}

}  // namespace

void CopyAndVerify(PanelPair panel) {
    // The chooser, the busy window and the summary take the focus; the control that had it
    // gets it back, so that the next key acts where the user was.
    const int focused = platform::FocusedControl();
    const std::string sourceFolder = PanelFolder(panel.list);
    const std::string destination = ChooseDestination(sourceFolder);
    if (destination.empty()) {
        return;
    }
    const std::vector<WalkItem> items = SelectedItems(panel.list, sourceFolder);
    std::vector<backup::CopyItem> copies;
    // What the first try put in place is not replaced by another try of the failures.
    platform::PlacedItems placed;
    bool retry = false;
    for (;;) {
        CurrentProgressWindow = ShowProgressWindow(kProgressText);
        LastDestinationFolder = destination;
        platform::SetWindowEnabled(ids::kMainWindow, false);
        backup::VerifySummary summary;
        backup::VerifyOptions options;
        options.beforeReadBack = ReadBackHookForCopies();
        options.placed = &placed;

        RunWalk([&] {
            if (!retry) {
                copies = AcceptedCopies(sourceFolder, destination, items);
            }
            summary =
                backup::RunVerifiedCopy(copies, options, [](const backup::VerifyItemReport& r) {
                    if (r.error != 0) {
                        LogFailure(r);
                    }
                });
        });
        CloseProgressWindow(CurrentProgressWindow);
        platform::SetWindowEnabled(ids::kMainWindow, true);
        platform::FocusControl(focused);
        const std::string title = backup::VerifySummaryTitle(summary);
        const std::string text = SummaryForMessage(backup::VerifySummaryText(summary));
        if (summary.failures.empty()) {
            platform::ShowMessageBox(title, text,
                                     summary.flushError == 0 ? platform::MessageIcon::Information
                                                             : platform::MessageIcon::Warning);
            return;
        }
        const int answer = platform::ShowMessageBox(
            title, text + "\r\r" + RetryQuestion(summary.failures.size()),
            platform::MessageIcon::Warning, platform::MessageButtons::YesNo);
        if (answer != platform::kAnswerYes) {
            return;
        }
        copies = summary.Retry();
        retry = true;
    }
}

}  // namespace vireo
