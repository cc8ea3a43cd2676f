// A walk's moves on Windows are each done at once. The one durable step open to a user who is
// no administrator is FlushFileBuffers on each copy (a whole volume may be flushed only with
// administrator rights), and the single move already takes it before its source goes: waiting
// would save no flush, only leave duplicates behind for longer.
#include "platform/files.h"

namespace platform {

struct MoveBatch::State {};

MoveBatch::MoveBatch() : state_(std::make_unique<State>()) {}

MoveBatch::~MoveBatch() = default;

int MoveBatch::Move(const std::string& source, const std::string& target, bool replace,
                    std::function<void(int error)> /*failed*/) {
    return replace ? MovePathReplacingError(source, target) : MovePathError(source, target);
}

bool MoveBatch::Holds(const std::string& /*path*/) const {
    return false;
}

bool MoveBatch::Empty() const {
    return true;
}

void MoveBatch::Flush() {}

}  // namespace platform
