// The reader of a help file's /#SYSTEM object on any bytes: it stops at a damaged record and
// never reads past the object.
#include <cstdint>

#include "platform/help/viewer/chm_system_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)platform::help::ParseChmSystemFile(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    return 0;
}
