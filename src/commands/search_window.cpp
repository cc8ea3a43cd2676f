/*
 * Builds the search window, places its controls and passes texts between them and the search
 * command. It keeps no results: the table asks gCell for each text, and the command says how many
 * rows there are. OpenSearchWindow must have succeeded before the other functions have controls to
 * work on.
 */
#include "commands/search_window.h"

#include <utility>

#include "app/ids.h"
#include "commands/tool_windows.h"
#include "platform/controls.h"
#include "platform/keys.h"
#include "platform/table.h"
#include "platform/windows.h"

namespace vireo {
namespace {

constexpr char kTitle[] = "Rechercher dans la sauvegarde";
constexpr int kWidth = 720;
constexpr int kHeight = 460;
constexpr int kMargin = 8;
constexpr int kPromptWidth = 90;
constexpr int kFieldHeight = 24;
constexpr int kDeletedWidth = 170;
constexpr int kLineHeight = 20;
constexpr int kGap = 8;

// Set when the window opens and emptied when it closes; while it is empty, the table's cells are
// blank.
SearchCell gCell;

// Runs once at the end of Build and again at each change of size. The field takes the width left
// between the prompt and the check box: at 720 wide it starts at 98, the check box at 542, and the
// field gets 542 - 8 - 98 = 436.
void Layout() {
    const int width = platform::WindowClientWidth(ids::kSearchWindow);
    const int height = platform::WindowClientHeight(ids::kSearchWindow);
    const int fieldLeft = kMargin + kPromptWidth;
    const int deletedLeft = width - kMargin - kDeletedWidth;
    platform::MoveControl(ids::kSearchPrompt, kMargin, kMargin + 3, kPromptWidth, kLineHeight);
    platform::MoveControl(ids::kSearchField, fieldLeft, kMargin, deletedLeft - kGap - fieldLeft,
                          kFieldHeight);
    platform::MoveControl(ids::kSearchDeleted, deletedLeft, kMargin + 1, kDeletedWidth,
                          kFieldHeight - 2);
    const int status = kMargin + kFieldHeight + kGap;
    platform::MoveControl(ids::kSearchStatus, kMargin, status, width - 2 * kMargin, kLineHeight);
    // The table takes the height that is left: at 460 high it starts at 40 + 20 + 4 = 64 and gets
    // 460 - 8 - 64 = 388.
    const int table = status + kLineHeight + kGap / 2;
    platform::MoveControl(ids::kSearchResults, kMargin, table, width - 2 * kMargin,
                          height - kMargin - table);
}

// Expects new controls to go into the search window, as OpenToolWindow arranges. The sizes of 10
// by 10 are placeholders until Layout runs.
void Build() {
    platform::CreateTextLabel(ids::kSearchPrompt, 0, 0, 10, 10, "Rechercher :", 0);
    platform::CreateEditField(ids::kSearchField, 0, 0, 10, 10, "", platform::kBorderSunken);
    platform::SetAccessibleText(ids::kSearchField, kTitle,
                                "une partie du nom, ou un modèle comme *.docx");
    platform::CreateCheckBox(ids::kSearchDeleted, 0, 0, 10, 10, "&Supprimés depuis", false);
    platform::SetAccessibleText(ids::kSearchDeleted, "Supprimés depuis",
                                "les fichiers de la sauvegarde absents du dossier comparé");
    platform::CreateTextLabel(ids::kSearchStatus, 0, 0, 10, 10, "", 0);
    // The function given to the table looks at gCell at each call, so it stays valid after gCell
    // is emptied.
    platform::CreateTable(
        ids::kSearchResults, 0, 0, 10, 10,
        {{"Nom", 220}, {"Dossier", 270}, {"Taille", 80, true}, {"Modifié le", 120}},
        {[](int row, int column) { return gCell ? gCell(row, column) : std::string(); }, {}},
        platform::kBorderSunken);
    platform::SetAccessibleText(ids::kSearchResults, "Résultats");
    Layout();
    platform::BindSizeEvent(ids::kSearchWindow, Layout);
    // Controls created from here on belong to the main window again.
    platform::UseWindowForControls(ids::kMainWindow);
}

}  // namespace

bool OpenSearchWindow(SearchCell cell) {
    const bool opened = OpenToolWindow(ids::kSearchWindow, kWidth, kHeight, kTitle);
    if (opened) {
        // Set before Build, so the table has its source of texts from the start. When the window
        // was already open, `cell` is dropped and the former one stays.
        gCell = std::move(cell);
        Build();
    }
    platform::FocusControl(ids::kSearchField);
    return opened;
}

bool IsSearchWindowOpen() {
    return platform::IsWindowOpen(ids::kSearchWindow);
}

void CloseSearchWindow() {
    platform::CloseWindowById(ids::kSearchWindow);
    gCell = nullptr;
}

std::string TypedSearchText() {
    return platform::ControlText(ids::kSearchField);
}

bool DeletedSinceChosen() {
    return platform::IsControlChecked(ids::kSearchDeleted);
}

// The cells are read from the caller's state, so the caller changes that state before it calls
// this.
void ShowSearchResults(int count, const std::string& status) {
    platform::SetTableRowCount(ids::kSearchResults, count);
    platform::SetControlText(ids::kSearchStatus, status);
}

int ChosenSearchResult() {
    return platform::TableFocusedRow(ids::kSearchResults);
}

}  // namespace vireo
