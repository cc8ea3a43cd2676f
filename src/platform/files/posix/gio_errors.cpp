/*
 * Translates a GError into an errno value by choosing a table from the error's domain and
 * searching it for the code. A domain without a table and a code without an entry both end as EIO,
 * so a failure never comes out as 0.
 */
#include "platform/files/posix/gio_errors.h"

#include <errno.h>
#include <gio/gio.h>

#include <cstddef>

namespace platform::posix {
namespace {

struct Counterpart {
    int code;
    int errnoValue;
};

// Several codes may share one errno value, as the invalid file name and the invalid argument do
// with EINVAL, so the result cannot be turned back into the GIO code.
constexpr Counterpart kIoErrors[] = {
    {G_IO_ERROR_NOT_FOUND, ENOENT},
    {G_IO_ERROR_EXISTS, EEXIST},
    {G_IO_ERROR_IS_DIRECTORY, EISDIR},
    {G_IO_ERROR_NOT_DIRECTORY, ENOTDIR},
    {G_IO_ERROR_NOT_EMPTY, ENOTEMPTY},
    {G_IO_ERROR_FILENAME_TOO_LONG, ENAMETOOLONG},
    {G_IO_ERROR_INVALID_FILENAME, EINVAL},
    {G_IO_ERROR_TOO_MANY_LINKS, ELOOP},
    {G_IO_ERROR_NO_SPACE, ENOSPC},
    {G_IO_ERROR_INVALID_ARGUMENT, EINVAL},
    {G_IO_ERROR_PERMISSION_DENIED, EACCES},
    {G_IO_ERROR_NOT_SUPPORTED, ENOTSUP},
    {G_IO_ERROR_CANCELLED, ECANCELED},
    {G_IO_ERROR_READ_ONLY, EROFS},
    {G_IO_ERROR_BUSY, EBUSY},
    {G_IO_ERROR_TIMED_OUT, ETIMEDOUT},
    {G_IO_ERROR_WOULD_BLOCK, EAGAIN},
    {G_IO_ERROR_TOO_MANY_OPEN_FILES, EMFILE},
};

// A handler that cannot be started fails as the system call behind it did.
constexpr Counterpart kSpawnErrors[] = {
    {G_SPAWN_ERROR_NOENT, ENOENT},    {G_SPAWN_ERROR_ACCES, EACCES},
    {G_SPAWN_ERROR_PERM, EPERM},      {G_SPAWN_ERROR_NOMEM, ENOMEM},
    {G_SPAWN_ERROR_NOEXEC, ENOEXEC},  {G_SPAWN_ERROR_TOO_BIG, E2BIG},
    {G_SPAWN_ERROR_ISDIR, EISDIR},    {G_SPAWN_ERROR_LOOP, ELOOP},
    {G_SPAWN_ERROR_TXTBUSY, ETXTBSY}, {G_SPAWN_ERROR_MFILE, EMFILE},
};

template <std::size_t N>
int Find(const Counterpart (&table)[N], int code) {
    for (const Counterpart& entry : table) {
        if (entry.code == code) {
            return entry.errnoValue;
        }
    }
    return EIO;
}

}  // namespace

int ErrnoFromGError(const GError* error) {
    if (error == nullptr) {
        return 0;
    }
    // The domain must be checked before the code, since each domain numbers its codes from the
    // start: 3 is G_IO_ERROR_IS_DIRECTORY in one and G_SPAWN_ERROR_ACCES in the other.
    if (error->domain == G_IO_ERROR) {
        return Find(kIoErrors, error->code);
    }
    if (error->domain == G_SPAWN_ERROR) {
        return Find(kSpawnErrors, error->code);
    }
    return EIO;
}

}  // namespace platform::posix
