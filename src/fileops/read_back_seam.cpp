/*
 * Holds one program-wide hook, replaced by the setter and lent by reference to readers.
 */
#include "fileops/read_back_seam.h"

#include <utility>

namespace vireo {
namespace {

ReadBackHook& Hook() {
    // Built on the first call, empty until set.
    static ReadBackHook hook;
    return hook;
}

}  // namespace

void SetReadBackHookForTests(ReadBackHook hook) {
    Hook() = std::move(hook);
}

const ReadBackHook& ReadBackHookForCopies() {
    return Hook();
}

}  // namespace vireo
