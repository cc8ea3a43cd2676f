#include "platform/files/content_hasher.h"

// Linked from Debian's libxxhash on Linux; the cross build has no such library, so there the
// same header brings the functions in whole.
#ifdef KV_XXHASH_INLINE
#define XXH_INLINE_ALL
#endif
#include <xxhash.h>

namespace platform {
namespace {

ContentHash FromCanonical(const XXH128_hash_t& hash) {
    return {hash.low64, hash.high64};
}

}  // namespace

struct ContentHasher::State {
    XXH3_state_t* xxh = XXH3_createState();
    ~State() { XXH3_freeState(xxh); }
};

ContentHasher::ContentHasher() : state_(std::make_unique<State>()) {
    Reset();
}

ContentHasher::~ContentHasher() = default;

void ContentHasher::Reset() {
    XXH3_128bits_reset(state_->xxh);
}

void ContentHasher::Update(const void* data, std::size_t size) {
    XXH3_128bits_update(state_->xxh, data, size);
}

ContentHash ContentHasher::Digest() const {
    return FromCanonical(XXH3_128bits_digest(state_->xxh));
}

ContentHash HashBytes(const void* data, std::size_t size) {
    return FromCanonical(XXH3_128bits(data, size));
}

}  // namespace platform
