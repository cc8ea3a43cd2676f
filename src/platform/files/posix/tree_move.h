// What the moves by copy share: the durable copy, and the delete from the source of exactly
// what was copied.
#pragma once

#include <sys/stat.h>

#include <string>

#include "platform/files/posix/tree_ops.h"

namespace platform::posix {

// Flushes the volume of `folder`, and the `volumes` a copy also wrote to, so that the copy
// survives a power cut before any source goes. Returns 0 or an errno value (also a write-back
// error met since).
int MakeDurable(int folder, const OtherVolumes* volumes = nullptr);

// Deletes from the source folder at `path` (open as `sourceDir`, described by `sourceSt`) what
// `copied` lists, is unchanged and has its copy in the folder `copyName` of `copyParent`, then
// the folder itself if nothing else stays in it. A link named as the source goes as a link; a
// volume's root is never emptied. Returns 0 when the source is gone.
int RemoveMovedSource(const std::string& path, int sourceDir, const struct stat& sourceSt,
                      const CopiedFolder& copied, int copyParent, const char* copyName,
                      unsigned treeFlags, WorkerPool& pool);

}  // namespace platform::posix
