#include "commands/compare_command.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/ids.h"
#include "backup/compare.h"
#include "backup/content_compare.h"
#include "backup/latest_job.h"
#include "commands/compare_marks.h"
#include "commands/compare_window.h"
#include "commands/search_command.h"
#include "commands/tool_texts.h"
#include "commands/tool_windows.h"
#include "platform/events.h"
#include "platform/filelist.h"

namespace vireo {
namespace {

constexpr char kComparing[] = "Comparaison en cours...";
constexpr char kDriveList[] =
    "Un panneau montre la liste des lecteurs : ouvrez un dossier dans chacun pour les comparer.";

// A compare with its counts, both made on the work's thread: counting goes over every entry.
struct Compared {
    backup::Comparison comparison;
    backup::CompareCounts counts;
};
using CompareJob = backup::LatestJob<Compared>;

// Where the compare stands, across events.
enum class Stage {
    Off,      // not asked for, or turned off
    Waiting,  // on, but a panel shows the drive list: nothing to compare
    Running,  // on, the folders shown being compared
    Shown,    // on, CurrentComparison is the compare of the folders shown
};

// All on the user-interface thread: the stage, the work and its number, what it was asked to
// compare, and whether a re-list came while it ran.
Stage gStage = Stage::Off;
std::unique_ptr<CompareJob> gJob;
std::uint64_t gNumber = 0;
std::string gLeft;
std::string gRight;
backup::CompareOptions gOptions;
bool gRelistedMeanwhile = false;

CompareJob& Job() {
    if (!gJob) {
        gJob = std::make_unique<CompareJob>([](std::uint64_t) { PostWorkDone(ids::kCompareWork); });
    }
    return *gJob;
}

bool SameOptions(const backup::CompareOptions& a, const backup::CompareOptions& b) {
    return a.byContent == b.byContent && a.time.daylightShiftIsSame == b.time.daylightShiftIsSame;
}

// Compares the folders shown now. `keepShown`: what is shown stays until the new result (a
// re-list of the same folders); otherwise marks and counts go at once, being of other folders.
void Start(bool keepShown) {
    gLeft = platform::FileListFolder(kLeftPanel.list);
    gRight = platform::FileListFolder(kRightPanel.list);
    gOptions = ChosenCompareOptions();
    gRelistedMeanwhile = false;
    if (!keepShown) {
        CurrentComparison.reset();
        DropCompareMarks();
        ShowCompareCounts(std::nullopt);
        SearchFollowsComparison();
    }
    ShowComparedFolders(gLeft, gRight);
    if (gLeft.empty() || gRight.empty()) {
        Job().Cancel();
        CurrentComparison.reset();
        DropCompareMarks();
        ShowCompareCounts(std::nullopt);
        SearchFollowsComparison();
        ShowCompareStatus(kDriveList);
        gStage = Stage::Waiting;
        return;
    }
    ShowCompareStatus(kComparing);
    gStage = Stage::Running;
    gNumber = Job().Start([left = gLeft, right = gRight, options = gOptions](
                              backup::Progress& progress) -> std::optional<Compared> {
        std::optional<backup::Comparison> comparison =
            backup::CompareFolders(left, right, options, progress);
        if (!comparison || (options.byContent && !backup::CompareContents(*comparison, progress))) {
            return std::nullopt;
        }
        const backup::CompareCounts counts = comparison->Counts();
        return Compared{std::move(*comparison), counts};
    });
}

constexpr char kLeftUnread[] = "Le dossier de gauche n'a pu être lu : rien n'est comparé.";
constexpr char kRightUnread[] = "Le dossier de droite n'a pu être lu : rien n'est comparé.";

std::string DoneText(const backup::Comparison& comparison, const backup::CompareCounts& counts) {
    // A compared folder that cannot be read leaves every entry of the other side unreadable.
    if (comparison.Tree(backup::Side::Left).entries.front().error != 0) {
        return kLeftUnread;
    }
    if (comparison.Tree(backup::Side::Right).entries.front().error != 0) {
        return kRightUnread;
    }
    const std::uint64_t differing = counts.leftNewer + counts.rightNewer + counts.contentDiffers +
                                    counts.onlyLeft + counts.onlyRight + counts.unreadable;
    if (differing == 0) {
        return "Comparaison terminée : aucune différence.";
    }
    return "Comparaison terminée : " + GroupedNumber(differing) +
           (differing == 1 ? " fichier diffère." : " fichiers diffèrent.");
}

void TurnOff() {
    if (gJob) {
        gJob->Cancel();
    }
    gStage = Stage::Off;
    CurrentComparison.reset();
    DropCompareMarks();
    CloseCompareWindow();
    SearchFollowsComparison();
}

}  // namespace

void ComparePanels(PanelPair /*panel*/) {
    if (gStage != Stage::Off) {
        TurnOff();
        return;
    }
    OpenCompareWindow();
    Start(false);
}

bool IsCompareOn() {
    return gStage != Stage::Off;
}

backup::CompareOptions ChosenCompareOptions() {
    backup::CompareOptions options;
    options.byContent = CompareByContentChosen();
    options.time.daylightShiftIsSame = DaylightShiftChosen();
    return options;
}

void CompareOptionChanged() {
    if (gStage == Stage::Off) {
        return;
    }
    if (!SameOptions(ChosenCompareOptions(), gOptions)) {
        Start(false);
    } else {
        FilterCompareMarks(OnlyDifferingChosen());
    }
}

void TakeComparison() {
    if (!gJob || gStage != Stage::Running) {
        return;
    }
    std::optional<Compared> result = gJob->Take(gNumber);
    if (!result) {
        return;
    }
    CurrentComparison = std::make_shared<const backup::Comparison>(std::move(result->comparison));
    gStage = Stage::Shown;
    ShowCompareMarks(CurrentComparison, OnlyDifferingChosen());
    ShowCompareCounts(result->counts);
    ShowCompareStatus(DoneText(*CurrentComparison, result->counts));
    SearchFollowsComparison();
    if (gRelistedMeanwhile) {
        Start(true);
    }
}

void EndCompareFromWindow() {
    if (gStage != Stage::Off) {
        TurnOff();
    } else {
        CloseCompareWindow();
    }
}

void FollowComparedPanels() {
    if (gStage == Stage::Off) {
        return;
    }
    if (platform::FileListFolder(kLeftPanel.list) != gLeft ||
        platform::FileListFolder(kRightPanel.list) != gRight) {
        Start(false);
    }
}

void ComparedFolderRefreshed(PanelPair panel) {
    if (gStage == Stage::Off || gStage == Stage::Waiting ||
        platform::FileListFolder(panel.list) != (panel == kLeftPanel ? gLeft : gRight)) {
        return;
    }
    // A folder that keeps changing would keep a compare from ever ending: one more compare
    // once the running one has its result.
    if (gStage == Stage::Running) {
        gRelistedMeanwhile = true;
        return;
    }
    Start(true);
}

void EndComparison() {
    EndCompareFromWindow();
    gJob.reset();
}

}  // namespace vireo
