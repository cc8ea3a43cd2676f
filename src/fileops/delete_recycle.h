#pragma once

#include <string>

#include "app/state.h"

namespace vireo {

// The removal commands: the confirmation, the status text, then the operation. The popup menus
// ask about "tous les fichiers sélectionnés" (commands 4 and 10, 5 and 11), the toolbar about
// "les fichiers sélectionnés" (29, 30).
void AskThenDeleteAll(PanelPair panel);
void AskThenDelete(PanelPair panel);
void AskThenRecycleAll(PanelPair panel);
void AskThenRecycle(PanelPair panel);

void DeleteSelection(PanelPair panel);
void RecycleSelection(PanelPair panel);
// Sends one item to the recycle bin; true when it got there.
bool RecyclePath(const std::string& path);
// The same telling why not: 0 when it got there, otherwise the system's error number.
int RecyclePathError(const std::string& path);

}  // namespace vireo
