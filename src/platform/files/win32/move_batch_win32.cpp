// A walk's moves on Windows are each done at once. The one durable step open to a user who is
// no administrator is FlushFileBuffers on each copy (a whole volume may be flushed only with
// administrator rights), and the single move already takes it just before its source goes;
// holding the sources back to flush many copies together costs more checks of each file than
// it saves (measured under Wine). What the batch saves is the rename that is bound to fail:
// once a move between two folders found them on two volumes, the files that follow between
// them are copied at once.
#include <windows.h>

#include <utility>

#include "platform/files.h"
#include "platform/files/win32/win32_files.h"
#include "platform/files/win32/win32_paths.h"

namespace platform {

using namespace win32;

namespace {

// A path as the batch compares it: the system ignores case in names.
std::wstring Folded(std::wstring path) {
    CharUpperBuffW(path.data(), static_cast<DWORD>(path.size()));
    return path;
}

}  // namespace

struct MoveBatch::State {
    // The folders last found on two volumes.
    std::pair<std::wstring, std::wstring> across;
};

MoveBatch::MoveBatch() : state_(std::make_unique<State>()) {}

MoveBatch::~MoveBatch() = default;

int MoveBatch::Move(const std::string& source, const std::string& target, bool replace,
                    std::function<void(int error)> /*failed*/) {
    const std::wstring from = ExtendedPath(source);
    const std::wstring to = ExtendedPath(target);
    const DWORD attributes = AttributesOf(from);
    if (from.empty() || to.empty() || attributes == INVALID_FILE_ATTRIBUTES ||
        (IsFolder(attributes) && !IsLink(attributes))) {
        return replace ? MovePathReplacingError(source, target) : MovePathError(source, target);
    }
    const std::pair<std::wstring, std::wstring> folders{Folded(ParentOf(from)),
                                                        Folded(ParentOf(to))};
    if (folders == state_->across) {
        if (const DWORD refused = MoveRefusal(from, attributes, to, replace)) {
            return static_cast<int>(refused);
        }
    } else {
        const DWORD error = RenameForMove(from, attributes, to, replace);
        if (error != ERROR_NOT_SAME_DEVICE) {
            return static_cast<int>(error);
        }
        state_->across = folders;
    }
    return static_cast<int>(MoveFileAcross(from, attributes, to, replace));
}

bool MoveBatch::Holds(const std::string& /*path*/) const {
    return false;
}

bool MoveBatch::Empty() const {
    return true;
}

void MoveBatch::Flush() {}

}  // namespace platform
