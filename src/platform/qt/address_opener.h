// The replacement for the shell's address opener that tests install; shared by every shell.
#pragma once

#include <functional>
#include <string>

namespace platform::detail {

// Empty unless a test installed an opener with SetAddressOpenerForTests.
const std::function<bool(const std::string&)>& AddressOpenerForTests();

}  // namespace platform::detail
