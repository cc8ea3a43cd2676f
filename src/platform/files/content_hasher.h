// The running XXH3-128 hash behind HashFileContent and the verified copies: fed piece by piece
// as the bytes go by, so that hashing costs no second read.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/content_hash.h"

namespace platform {

class ContentHasher {
public:
    ContentHasher();
    ~ContentHasher();
    ContentHasher(const ContentHasher&) = delete;
    ContentHasher& operator=(const ContentHasher&) = delete;

    // Starts again as if nothing had been fed.
    void Reset();
    void Update(const void* data, std::size_t size);
    // The hash of everything fed since the last Reset; feeding may go on afterwards.
    ContentHash Digest() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The hash of bytes held in memory, as ContentHasher would give it.
ContentHash HashBytes(const void* data, std::size_t size);

}  // namespace platform
