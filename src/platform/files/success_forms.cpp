// The services' yes-or-no forms, the same on both systems: each is its ...Error form, which
// also says why it failed.
#include "platform/files.h"

namespace platform {

bool CopyOneFile(const std::string& source, const std::string& target) {
    // Zero alone means success; any other code becomes false and is lost here, so a caller that
    // must tell one failure from another needs the ...Error form.
    return CopyOneFileError(source, target) == 0;
}

bool CopyTree(const std::string& sourceFolder, const std::string& targetFolder,
              const std::string& pattern, unsigned flags) {
    // The pattern and flags pass through unread; their meaning is settled in CopyTreeError.
    return CopyTreeError(sourceFolder, targetFolder, pattern, flags) == 0;
}

bool MoveTreeByCopy(const std::string& sourceFolder, const std::string& targetFolder,
                    const std::string& pattern, unsigned flags) {
    // One answer for the whole tree: false does not say which item failed.
    return MoveTreeByCopyError(sourceFolder, targetFolder, pattern, flags) == 0;
}

bool MovePath(const std::string& source, const std::string& target) {
    return MovePathError(source, target) == 0;
}

bool MovePathReplacing(const std::string& sourceFile, const std::string& targetFile) {
    return MovePathReplacingError(sourceFile, targetFile) == 0;
}

bool DeleteOneFile(const std::string& path, bool clearAttributes) {
    // No attribute is touched here; clearAttributes is only handed on.
    return DeleteOneFileError(path, clearAttributes) == 0;
}

bool DeleteTree(const std::string& folder, const std::string& pattern, unsigned flags) {
    // A nonzero code gives false without telling how much of the folder is left.
    return DeleteTreeError(folder, pattern, flags) == 0;
}

bool CreateFolder(const std::string& path) {
    return CreateFolderError(path) == 0;
}

bool TrashPath(const std::string& path) {
    return TrashPathError(path) == 0;
}

}  // namespace platform
