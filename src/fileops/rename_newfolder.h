#pragma once

namespace vireo {

void RenameItem(int list, int pathField);
void NewFolder(int list);

}  // namespace vireo
