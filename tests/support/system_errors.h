// The causes the tests bring about, by the code each system gives them, as the log names them
// through platform::ErrorText.
#pragma once

#ifdef _WIN32
#include <winerror.h>
#else
#include <cerrno>
#endif

namespace testing_support {

#ifdef _WIN32
inline constexpr int kErrorInUse = ERROR_SHARING_VIOLATION;  // another program holds the file
inline constexpr int kErrorNoSuchFile = ERROR_FILE_NOT_FOUND;
inline constexpr int kErrorNoSuchPath = ERROR_PATH_NOT_FOUND;  // a folder on the way is missing
inline constexpr int kErrorExists = ERROR_ALREADY_EXISTS;
#else
// Linux has no file held by another program: the file services' fault seam plays it with EBUSY.
inline constexpr int kErrorInUse = EBUSY;
inline constexpr int kErrorNoSuchFile = ENOENT;
inline constexpr int kErrorNoSuchPath = ENOENT;
inline constexpr int kErrorExists = EEXIST;
#endif

}  // namespace testing_support
