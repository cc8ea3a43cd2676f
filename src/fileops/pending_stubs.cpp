// Placeholders until the file operations land; each is replaced by its own file.
#include "fileops/copy.h"
#include "fileops/delete_recycle.h"
#include "fileops/move.h"
#include "fileops/progress_window.h"
#include "fileops/rename_newfolder.h"

namespace vireo {

void CopySelection(int, int) {}
void MoveSelection(int, int) {}
void DropMove(int) {}
void RunRemovalCommand(int, PanelPair) {}
void DeleteSelection(int, int) {}
void RecycleSelection(int, int) {}
bool RecyclePath(const QString&) { return false; }
void RenameItem(int, int) {}
void NewFolder(int) {}
int ShowProgressWindow(const QString&) { return -1; }
int CloseProgressWindow(int) { return 0; }

}  // namespace vireo
