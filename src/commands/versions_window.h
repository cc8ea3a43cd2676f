// The window "Versions de ce fichier": one file's copies across the backup's sets in a table,
// one row for each run of copies that follow each other unchanged, and three actions on the
// chosen row (open the copy, show its folder, copy it to the right panel's folder).
#pragma once

#include <memory>
#include <string>

#include "backup/versions.h"

namespace vireo {

// Opens the window for the file at `path`, or brings it forward with its table emptied,
// saying that the versions are looked for; `shownPath` names the file for the user.
void OpenVersionsWindow(const std::string& path, const std::string& shownPath);
bool IsVersionsWindowOpen();
// The versions found: a row for each of their rows, the focus on the one that holds the file
// itself (or the newest).
void ShowVersionsInWindow(std::shared_ptr<const backup::VersionList> versions);
// The copy the actions act on: the newest of the focused row; nullptr for none.
const backup::Version* ChosenVersion();
// Closes the window and lets go of its versions.
void CloseVersionsWindow();

// A row's texts, as the table shows them: "Sauvegarde", "Taille", "Modifié le", "Identique à
// l'actuel"; `fileName` is the name of the file whose versions they are.
std::string VersionCellText(const backup::VersionList& versions, const backup::VersionRow& row,
                            int column, const std::string& fileName);

}  // namespace vireo
