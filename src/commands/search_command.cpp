/*
 * Fills one results window from two sources: an index of the names in the backup folder, built by
 * a background job, and the files that the current compare finds deleted. SearchBackup opens the
 * window and starts the build, and TakeSearchIndex picks up the finished index. Answer reads the
 * window's field and check box, replaces the state of the source chosen and gives the window a row
 * count. The table then asks for its texts through Cell and ResultAt, which read that same state,
 * so the state must be in place before the count is given.
 */
#include "commands/search_command.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ids.h"
#include "backup/backup_paths.h"
#include "backup/compare.h"
#include "backup/deleted_since.h"
#include "backup/latest_job.h"
#include "backup/search_index.h"
#include "commands/compare_command.h"
#include "commands/search_window.h"
#include "commands/tool_texts.h"
#include "commands/tool_windows.h"
#include "platform/events.h"

namespace vireo {
namespace {

constexpr char kReading[] = "Lecture des noms de la sauvegarde...";
constexpr char kTypeSomething[] =
    "Tapez une partie du nom, ou un modèle comme *.docx, sans souci des majuscules ni des "
    "accents.";
constexpr char kNoComparison[] =
    "Aucune comparaison en cours : montrez une sauvegarde dans le panneau de gauche et le dossier "
    "actuel dans celui de droite, puis « Comparer les deux panneaux » (Maj+F2).";
constexpr char kComparing[] =
    "Comparaison en cours : les fichiers supprimés depuis la sauvegarde suivent dès qu'elle est "
    "terminée.";

using IndexJob = backup::LatestJob<backup::SearchIndex>;

// All on the user-interface thread. The index of the backup folder `gIndexRoot`, its work,
// the search typed in it; the compare whose deleted files are shown.
std::unique_ptr<IndexJob> gJob;
// The number Start gave to the latest build; Take is asked for that one only, so an index read for
// an earlier root is not picked up.
std::uint64_t gNumber = 0;
std::string gIndexRoot;
std::shared_ptr<const backup::SearchIndex> gIndex;
// Made from *gIndex and remade with each index taken; it also holds the results of the last text
// typed, which ResultAt reads by row.
std::unique_ptr<backup::Search> gSearch;
// A share of its own in the compare shown: it keeps the nodes and names behind the rows alive
// after CurrentComparison has moved on.
std::shared_ptr<const backup::Comparison> gDeletedFrom;
// Indexes into gDeletedFrom->Nodes(), one per row, meaningless without that same compare.
std::vector<std::uint32_t> gDeleted;
// Tells ResultAt which source the rows on screen came from; it is set with each answer, not read
// from the check box.
bool gShowingDeleted = false;

// Makes the job at first use. Its callback only posts an event, so the result is taken on the
// user-interface thread, where this state lives.
IndexJob& Job() {
    if (!gJob) {
        gJob = std::make_unique<IndexJob>([](std::uint64_t) { PostWorkDone(ids::kSearchWork); });
    }
    return *gJob;
}

// A result's facts, from the index or from the compare.
struct Result {
    std::string path;
    // Borrowed from the tree of the index or of the compare, so a Result is for immediate use and
    // must not be kept past the next answer.
    const platform::ScanEntry* entry = nullptr;
    std::string_view name;
};

// Turns a row into its facts, or nothing when the row is negative or beyond the results held, as
// when the index is not there yet. With gDeleted holding {7, 12}, row 1 is node 12 of the compare.
std::optional<Result> ResultAt(int row) {
    if (row < 0) {
        return std::nullopt;
    }
    const auto at = static_cast<std::size_t>(row);
    if (gShowingDeleted) {
        if (!gDeletedFrom || at >= gDeleted.size()) {
            return std::nullopt;
        }
        const backup::CompareNode& node = gDeletedFrom->Nodes()[gDeleted[at]];
        const platform::ScannedTree& tree = gDeletedFrom->Tree(backup::Side::Left);
        return Result{gDeletedFrom->PathOn(backup::Side::Left, node), &tree.entries[node.left],
                      gDeletedFrom->NameOn(backup::Side::Left, node)};
    }
    if (!gIndex || !gSearch || at >= gSearch->Results().size()) {
        return std::nullopt;
    }
    const std::uint32_t entry = gSearch->Results()[at];
    return Result{gIndex->PathOf(entry), &gIndex->Tree().entries[entry],
                  gIndex->Tree().NameOf(entry)};
}

// The folder that holds `path`, below the backup folder where it lies there.
std::string ShownFolder(const std::string& path, std::string_view name) {
    // Relies on `path` ending with `name`: "D:\Sets\a.txt" less the 5 characters of "a.txt" leaves
    // "D:\Sets\", the separator kept.
    std::string folder = path.substr(0, path.size() - name.size());
    if (const std::optional<std::string> below = backup::RelativeBelow(gIndexRoot, folder)) {
        return *below;
    }
    // The compare's left folder need not lie below the backup folder; such a result shows its
    // whole folder.
    return folder;
}

std::string Cell(int row, int column) {
    const std::optional<Result> result = ResultAt(row);
    if (!result) {
        return {};
    }
    switch (column) {
        case 0:
            return std::string(result->name);
        case 1:
            return ShownFolder(result->path, result->name);
        case 2:
            // A folder's size cell stays blank rather than saying "0 Ko".
            return result->entry->kind == platform::ScanKind::Folder
                       ? std::string()
                       : KiloSizeText(result->entry->size);
        case 3:
            return LocalDateText(result->entry->modified);
        default:
            return {};
    }
}

std::string UnreadText(const platform::ScannedTree& tree) {
    if (tree.unreadFolders == 0) {
        return {};
    }
    return " (" + CountText(tree.unreadFolders, "dossier illisible", "dossiers illisibles") + ")";
}

void ShowDeleted(const std::string& typed) {
    gShowingDeleted = true;
    // Taken even when null, so that SearchFollowsComparison can later tell whether the compare has
    // changed since this answer.
    gDeletedFrom = CurrentComparison;
    gDeleted.clear();
    if (!gDeletedFrom) {
        ShowSearchResults(0, IsCompareOn() ? kComparing : kNoComparison);
        return;
    }
    gDeleted = backup::DeletedSince(*gDeletedFrom, backup::Side::Left, backup::SearchText(typed));
    const std::string status =
        (gDeleted.empty() ? std::string("Aucun fichier supprimé")
                          : CountText(gDeleted.size(), "fichier supprimé", "fichiers supprimés")) +
        " depuis « " + gDeletedFrom->RootPath(backup::Side::Left) + " » dans « " +
        gDeletedFrom->RootPath(backup::Side::Right) + " ».";
    ShowSearchResults(static_cast<int>(gDeleted.size()), status);
}

void ShowFound(const std::string& typed) {
    gShowingDeleted = false;
    gDeletedFrom.reset();
    gDeleted.clear();
    // The window can be used before the index is there; TakeSearchIndex answers again with
    // whatever is typed by then.
    if (!gIndex) {
        ShowSearchResults(0, kReading);
        return;
    }
    // The second test catches text that is not empty yet leaves nothing to search for.
    if (typed.empty() || backup::SearchText(typed).Empty()) {
        // A new Search takes the place of the one holding the former text's results, to agree with
        // the count of 0 given below.
        gSearch = std::make_unique<backup::Search>(*gIndex);
        ShowSearchResults(0, std::string(kTypeSomething) + " " +
                                 CountText(gIndex->Size(), "nom", "noms") + " dans la sauvegarde" +
                                 UnreadText(gIndex->Tree()) + ".");
        return;
    }
    // Find leaves its results in gSearch, where the cells look them up, so it runs before the row
    // count is set.
    const std::size_t found = gSearch->Find(typed).size();
    ShowSearchResults(
        static_cast<int>(found),
        (found == 0 ? std::string("Aucun résultat") : CountText(found, "résultat", "résultats")) +
            UnreadText(gIndex->Tree()) + ".");
}

// The one way the window gets refreshed. It reads the window's controls, so the window must be
// open: the event handlers check that first.
void Answer() {
    const std::string typed = TypedSearchText();
    if (DeletedSinceChosen()) {
        ShowDeleted(typed);
    } else {
        ShowFound(typed);
    }
}

}  // namespace

void SearchBackup(PanelPair /*panel*/) {
    // Read anew each time the window opens (the backup may have changed since, or the profile),
    // and kept while it stays open.
    if (OpenSearchWindow(Cell) || gIndexRoot != Profile.BackupFolder) {
        // OpenSearchWindow stands first in the condition so that it runs on each call, bringing an
        // open window forward even when the root has not changed.
        gIndexRoot = Profile.BackupFolder;
        gSearch.reset();
        gIndex.reset();
        // The build runs on another thread, so it gets a copy of the root and never reads
        // gIndexRoot.
        const std::string root = gIndexRoot;
        gNumber = Job().Start([root](backup::Progress& progress) {
            return backup::SearchIndex::Build(root, progress);
        });
    }
    Answer();
}

void SearchTextChanged() {
    if (IsSearchWindowOpen()) {
        Answer();
    }
}

void SearchResultsReport() {
    // Other reports of the table, which are not a choice of a result, are ignored.
    if (platform::EventSubtype() != platform::ControlEventType::RowActivated) {
        return;
    }
    if (const std::optional<Result> result = ResultAt(ChosenSearchResult())) {
        ShowItemInLeftPanel(result->path);
    }
}

// Also called after each event by FollowBackupTools, so it must do nothing when no result is
// waiting.
void TakeSearchIndex() {
    if (!gJob) {
        return;
    }
    if (std::optional<backup::SearchIndex> index = gJob->Take(gNumber)) {
        gIndex = std::make_shared<const backup::SearchIndex>(std::move(*index));
        gSearch = std::make_unique<backup::Search>(*gIndex);
        if (IsSearchWindowOpen()) {
            Answer();
        }
    }
}

void SearchFollowsComparison() {
    // Compares the pointers, not the contents: a call with the compare already shown leaves the
    // rows and the focus alone.
    if (IsSearchWindowOpen() && DeletedSinceChosen() && gDeletedFrom != CurrentComparison) {
        Answer();
    }
}

// Closes the window first, so that its table is gone before the data behind its cells. gIndexRoot
// stays, as reopening the window is in itself enough to start a new build.
void CloseBackupSearch() {
    CloseSearchWindow();
    if (gJob) {
        gJob->Cancel();
    }
    gSearch.reset();
    gIndex.reset();
    gDeletedFrom.reset();
    gDeleted.clear();
    gShowingDeleted = false;
}

void EndBackupSearch() {
    CloseBackupSearch();
    gIndexRoot.clear();
    // With the job gone, a late TakeSearchIndex returns at once, while SearchBackup would make a
    // new job.
    gJob.reset();
}

}  // namespace vireo
