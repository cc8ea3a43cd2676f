/*
 * Turns names into collation keys laid one after the other in large blocks, so that sorting
 * compares plain bytes instead of asking the collator for each pair. Add takes the place Room
 * offers, has the collator write there, and only then moves used_ on by the key's real length.
 * Blocks are added but never resized, so keys handed out earlier stay where they are. KeyPrefix
 * packs a key's start into a number for a first, cheaper comparison.
 */
#include "platform/filelist/name_keys.h"

#include <unicode/ucol.h>

#include <algorithm>
#include <cstring>

namespace platform::filelist {
namespace {

constexpr std::size_t kBlockBytes = 64 * 1024;
// Room for the key of most names at the first try.
constexpr std::int32_t kUsualKeyBytes = 256;

// QCollator's own settings for the French locale compared without regard to case.
UCollator* OpenFrenchCollator() {
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open("fr", &status);
    if (U_FAILURE(status)) {
        status = U_ZERO_ERROR;
        collator = ucol_open("", &status);
    }
    if (collator != nullptr) {
        ucol_setAttribute(collator, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
        ucol_setAttribute(collator, UCOL_STRENGTH, UCOL_SECONDARY, &status);
        ucol_setAttribute(collator, UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
        ucol_setAttribute(collator, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
    }
    return collator;
}

}  // namespace

NameKeys::NameKeys() : collator_(OpenFrenchCollator()) {}

NameKeys::~NameKeys() {
    if (collator_ != nullptr) {
        ucol_close(collator_);
    }
}

// Reserves nothing: until Add moves used_ on, the next call may offer the same bytes. A remainder
// too short for the request is left unused, and a request above 64 KiB gets a block of just its
// size.
char* NameKeys::Room(std::size_t bytes) {
    if (blocks_.empty() || size_ - used_ < bytes) {
        size_ = std::max(kBlockBytes, bytes);
        blocks_.push_back(std::make_unique<char[]>(size_));
        used_ = 0;
    }
    return blocks_.back().get() + used_;
}

const char* NameKeys::Add(const QString& name) {
    // Without a collator each name gets the same empty key, so keys tell no names apart.
    if (collator_ == nullptr) {
        char* empty = Room(1);
        *empty = '\0';
        used_ += 1;
        return empty;
    }
    const auto* text = reinterpret_cast<const UChar*>(name.utf16());
    const auto length = static_cast<std::int32_t>(name.size());
    char* key = Room(kUsualKeyBytes);
    std::int32_t needed = ucol_getSortKey(collator_, text, length,
                                          reinterpret_cast<std::uint8_t*>(key), kUsualKeyBytes);
    // The cut-off first try was not counted in used_, so its bytes are simply offered again or
    // left behind.
    if (needed > kUsualKeyBytes) {
        key = Room(static_cast<std::size_t>(needed));
        needed =
            ucol_getSortKey(collator_, text, length, reinterpret_cast<std::uint8_t*>(key), needed);
    }
    // The length counts the key's ending zero.
    used_ += static_cast<std::size_t>(std::max<std::int32_t>(needed, 1));
    if (needed <= 0) {
        *key = '\0';
    }
    return key;
}

std::uint64_t KeyPrefix(const char* key) {
    std::uint64_t prefix = 0;
    // Stops at the ending zero, so a short key is not read past its end: the bytes 2A 45 give
    // 0x2A45000000000000. Equal prefixes decide nothing about keys longer than eight bytes.
    for (int i = 0; i < 8 && key[i] != '\0'; ++i) {
        prefix |= static_cast<std::uint64_t>(static_cast<unsigned char>(key[i])) << (56 - 8 * i);
    }
    return prefix;
}

}  // namespace platform::filelist
