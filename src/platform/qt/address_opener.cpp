/*
 * Holds one opener for the whole process, empty at first; setting another replaces it, and setting
 * an empty function takes it away again.
 */
#include "platform/qt/address_opener.h"

#include <utility>

#include "platform/shell.h"

namespace platform {
namespace {

std::function<bool(const std::string&)>& Opener() {
    static std::function<bool(const std::string&)> opener;
    return opener;
}

}  // namespace

namespace detail {

const std::function<bool(const std::string&)>& AddressOpenerForTests() {
    return Opener();
}

}  // namespace detail

void SetAddressOpenerForTests(std::function<bool(const std::string&)> opener) {
    Opener() = std::move(opener);
}

}  // namespace platform
