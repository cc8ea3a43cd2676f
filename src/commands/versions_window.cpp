/*
 * Shows a list of versions as a table in which one row stands for a run of consecutive copies.
 * OpenVersionsWindow builds or reuses the window and empties it, and ShowVersionsInWindow later
 * installs the list, sets the rows and picks the focused one. The table asks for its texts through
 * Cell, which reads the shared list and file name, so both must be set before the row count.
 * ChosenVersion leads from the focused row back to a copy in that same list.
 */
#include "commands/versions_window.h"

#include <utility>

#include "app/ids.h"
#include "commands/tool_texts.h"
#include "commands/tool_windows.h"
#include "platform/controls.h"
#include "platform/keys.h"
#include "platform/table.h"
#include "platform/windows.h"

namespace vireo {
namespace {

constexpr char kTitle[] = "Versions de ce fichier";
constexpr char kLooking[] = "Recherche des versions dans les sauvegardes...";
constexpr char kOnlyItself[] = "Aucune autre copie de ce fichier dans les sauvegardes.";
constexpr char kItselfMark[] = "oui (ce fichier)";

constexpr int kWidth = 680;
constexpr int kHeight = 340;
constexpr int kMargin = 8;
constexpr int kLineHeight = 20;
constexpr int kButtonHeight = 26;
constexpr int kOpenWidth = 140;
constexpr int kShowWidth = 170;
constexpr int kCopyWidth = 230;
constexpr int kGap = 8;

// The list shown and the name of its file, while the window is open (user-interface thread
// only).
std::shared_ptr<const backup::VersionList> gShown;
// The name alone, without its folder; Describe compares it with the copies' names to decide
// whether to show theirs.
std::string gFileName;

std::string FileNameOf(const std::string& path) {
    // Either separator counts, whatever the system; a path without one is already a name.
    const std::size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// A copy by its set, and its own name where it is not the file's (a copy with a date stamp).
std::string Describe(const backup::Version& version, const std::string& fileName) {
    // A copy that belongs to no set has only its own name to be known by.
    if (version.set.empty()) {
        return version.name;
    }
    return version.name == fileName ? version.set : version.set + " : " + version.name;
}

// "Sauvegarde du 2024-06-01 – 2024-06-05": the last without the words it shares with the first
// (an en dash: the faces of both systems have it).
std::string Span(const std::string& first, const std::string& last) {
    // In the example above, the texts share 23 characters, up to "2024-06-0". Going back to the
    // last space leaves 14, so the second text is cut to "2024-06-05".
    std::size_t shared = 0;
    while (shared < first.size() && shared < last.size() && first[shared] == last[shared]) {
        ++shared;
    }
    // Stops just after a space, or at 0 when the shared part has none and `last` is then given
    // whole. This also keeps the cut from falling inside a character of several bytes.
    while (shared > 0 && last[shared - 1] != ' ') {
        --shared;
    }
    return first + " – " + last.substr(shared);
}

std::string StatusOf(const backup::VersionList& versions) {
    // "No other copy" is said only when each set could be read; with an unreadable one, the counts
    // are given even for a single copy.
    if (versions.versions.size() <= 1 && versions.unreadSets == 0) {
        return kOnlyItself;
    }
    // Copies and rows are counted apart: 5 copies in 2 rows with 1 unreadable set give "5 copies
    // trouvées, 2 versions différentes, 1 sauvegarde illisible."
    std::string text = CountText(versions.versions.size(), "copie trouvée", "copies trouvées") +
                       ", " + CountText(versions.rows.size(), "version", "versions différentes");
    if (versions.unreadSets != 0) {
        text += ", " + CountText(static_cast<std::size_t>(versions.unreadSets),
                                 "sauvegarde illisible", "sauvegardes illisibles");
    }
    return text + ".";
}

std::string Cell(int row, int column) {
    // Before a list is shown, and for a row outside it, the cell is blank.
    if (!gShown || row < 0 || static_cast<std::size_t>(row) >= gShown->rows.size()) {
        return {};
    }
    return VersionCellText(*gShown, gShown->rows[static_cast<std::size_t>(row)], column, gFileName);
}

// Places the buttons and the status line from the bottom up, then gives the table what is left. At
// 340 high the buttons are at 306, the status at 278 and the table at 32, with a height of 278 - 8
// - 32 = 238.
void Layout() {
    const int width = platform::WindowClientWidth(ids::kVersionsWindow);
    const int height = platform::WindowClientHeight(ids::kVersionsWindow);
    const int inner = width - 2 * kMargin;
    const int buttons = height - kMargin - kButtonHeight;
    const int status = buttons - kGap - kLineHeight;
    const int tableTop = kMargin + kLineHeight + kGap / 2;
    platform::MoveControl(ids::kVersionsFile, kMargin, kMargin, inner, kLineHeight);
    platform::MoveControl(ids::kVersionsTable, kMargin, tableTop, inner, status - kGap - tableTop);
    platform::MoveControl(ids::kVersionsStatus, kMargin, status, inner, kLineHeight);
    int x = kMargin;
    // Each button starts where the one before it ends plus the gap: at 8, 156 and 334.
    for (const auto& [button, buttonWidth] : {std::pair{ids::kVersionsOpen, kOpenWidth},
                                              {ids::kVersionsShowFolder, kShowWidth},
                                              {ids::kVersionsCopy, kCopyWidth}}) {
        platform::MoveControl(button, x, buttons, buttonWidth, kButtonHeight);
        x += buttonWidth + kGap;
    }
}

// Runs once per opening, while new controls still go into this window; the last call hands that
// back to the main window. Layout replaces the placeholder sizes.
void Build() {
    platform::CreateTextLabel(ids::kVersionsFile, 0, 0, 10, 10, "", 0);
    platform::CreateTable(ids::kVersionsTable, 0, 0, 10, 10,
                          {{"Sauvegarde", 330},
                           {"Taille", 80, true},
                           {"Modifié le", 125},
                           {"Identique à l'actuel", 120}},
                          {Cell, {}}, platform::kBorderSunken);
    platform::SetAccessibleText(ids::kVersionsTable, kTitle);
    platform::CreateTextLabel(ids::kVersionsStatus, 0, 0, 10, 10, "", 0);
    platform::CreatePushButton(ids::kVersionsOpen, 0, 0, 10, 10, "&Ouvrir la copie");
    platform::CreatePushButton(ids::kVersionsShowFolder, 0, 0, 10, 10, "&Afficher son dossier");
    platform::CreatePushButton(ids::kVersionsCopy, 0, 0, 10, 10,
                               "&Copier vers le panneau de droite");
    Layout();
    platform::BindSizeEvent(ids::kVersionsWindow, Layout);
    platform::UseWindowForControls(ids::kMainWindow);
}

}  // namespace

// Works only from its arguments, not from the window's state. `row.first` and `row.last` must be
// valid indexes into versions.versions, both ends included.
std::string VersionCellText(const backup::VersionList& versions, const backup::VersionRow& row,
                            int column, const std::string& fileName) {
    const backup::Version& first = versions.versions[row.first];
    const backup::Version& last = versions.versions[row.last];
    switch (column) {
        case 0: {
            // A run of one copy is named by itself, without a span or a count.
            if (row.first == row.last) {
                return Describe(first, fileName);
            }
            return Span(Describe(first, fileName), Describe(last, fileName)) + " (" +
                   GroupedNumber(row.last - row.first + 1) + " copies)";
        }
        case 1:
            // Size and date are those of the run's last copy, the same one that ChosenVersion
            // gives to the actions.
            return ExactSizeText(last.size);
        case 2:
            return LocalDateText(last.modified, true);
        case 3:
            // The row that holds the file itself is marked as such, whatever `sameAsCurrent` says.
            return row.holdsCurrent ? kItselfMark : (row.sameAsCurrent ? "oui" : "non");
        default:
            return {};
    }
}

void OpenVersionsWindow(const std::string& path, const std::string& shownPath) {
    if (OpenToolWindow(ids::kVersionsWindow, kWidth, kHeight, kTitle)) {
        Build();
    }
    // Drops the former file's list before anything else changes, so Cell and ChosenVersion give
    // nothing until the new one arrives.
    gShown.reset();
    gFileName = FileNameOf(path);
    platform::SetTableRowCount(ids::kVersionsTable, 0);
    platform::SetControlText(ids::kVersionsFile,
                             "Versions de « " + gFileName + " », dans « " + shownPath + " »");
    platform::SetControlText(ids::kVersionsStatus, kLooking);
    platform::FocusControl(ids::kVersionsTable);
}

bool IsVersionsWindowOpen() {
    return platform::IsWindowOpen(ids::kVersionsWindow);
}

// Needs a list that is not null and an open window. The list is installed before the row count, as
// the cells read it.
void ShowVersionsInWindow(std::shared_ptr<const backup::VersionList> versions) {
    gShown = std::move(versions);
    const int rows = static_cast<int>(gShown->rows.size());
    platform::SetTableRowCount(ids::kVersionsTable, rows);
    // The focus goes to the last row unless some row holds the file itself; an empty list gives
    // -1, no row.
    int focus = rows - 1;
    for (int row = 0; row < rows; ++row) {
        if (gShown->rows[static_cast<std::size_t>(row)].holdsCurrent) {
            focus = row;
        }
    }
    platform::SetTableFocusedRow(ids::kVersionsTable, focus);
    platform::SetControlText(ids::kVersionsStatus, StatusOf(*gShown));
}

// The pointer belongs to the list in gShown: it ends when another list is shown or the window
// closes, so a caller that may let either happen copies what it needs first.
const backup::Version* ChosenVersion() {
    const int row = platform::TableFocusedRow(ids::kVersionsTable);
    if (!gShown || row < 0 || static_cast<std::size_t>(row) >= gShown->rows.size()) {
        return nullptr;
    }
    // A row with several copies stands for its last one.
    return &gShown->versions[gShown->rows[static_cast<std::size_t>(row)].last];
}

void CloseVersionsWindow() {
    platform::CloseWindowById(ids::kVersionsWindow);
    // Lets go of the list once the window is closed; others that share it can still hold it.
    gShown.reset();
}

}  // namespace vireo
