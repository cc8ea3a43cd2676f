// The window "Rechercher dans la sauvegarde": a field answered as the user types, the check box
// "Supprimés depuis", a line saying what is shown, and the results in a table (name, folder,
// size, date).
#pragma once

#include <functional>
#include <string>

namespace vireo {

// The text of a result's cell: column 0 "Nom", 1 "Dossier", 2 "Taille", 3 "Modifié le".
using SearchCell = std::function<std::string(int row, int column)>;

// Opens the window with its table over `cell`, the keyboard in the field; an open one is only
// brought forward. True when it was opened now.
bool OpenSearchWindow(SearchCell cell);
bool IsSearchWindowOpen();
void CloseSearchWindow();

std::string TypedSearchText();
bool DeletedSinceChosen();
// The results now number `count`, all new; the line above them says `status`.
void ShowSearchResults(int count, const std::string& status);
// The row Enter or a double click chose, -1 for none.
int ChosenSearchResult();

}  // namespace vireo
