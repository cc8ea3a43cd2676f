// The replacement for the shell's address opener that tests install; shared by every shell.
#pragma once

#include <QString>
#include <functional>

namespace platform::detail {

// Empty unless a test installed an opener with SetAddressOpenerForTests.
const std::function<bool(const QString&)>& AddressOpenerForTests();

}  // namespace platform::detail
