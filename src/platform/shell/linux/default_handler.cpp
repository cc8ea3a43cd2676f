#include <errno.h>
#include <gio/gio.h>

#include "platform/files/posix/gio_errors.h"
#include "platform/shell/linux/default_handler.h"

namespace platform::shell {

std::string FileUri(const std::string& path) {
    // GIO takes the path as the file system's bytes and escapes each byte of the address.
    GFile* file = g_file_new_for_path(path.c_str());
    char* uri = g_file_get_uri(file);
    std::string result = uri != nullptr ? uri : "";
    g_free(uri);
    g_object_unref(file);
    return result;
}

int LaunchDefaultHandlerError(const std::string& uri) {
    GError* error = nullptr;
    // GIO reports a missing association or a failed start as an error, unlike xdg-open whose
    // outcome is only known after the handler has run; no launch context means no startup id.
    const gboolean started = g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error);
    const int failure = started ? 0 : (error != nullptr ? posix::ErrnoFromGError(error) : EIO);
    g_clear_error(&error);
    return failure;
}

bool LaunchDefaultHandler(const std::string& uri) {
    return LaunchDefaultHandlerError(uri) == 0;
}

}  // namespace platform::shell
