// The drive list on Windows, read without touching any drive: nothing here may wait for a
// network server or an empty card reader.
#pragma once

#include <string>

namespace platform::filelist::win32 {

enum class DriveKind { Fixed, Removable, Network, Optical, Memory, Unknown };

// An empty card reader or floppy drive answers with "insert a disk" boxes unless told not to:
// from the first call on, the process is told (its threads too), once.
void KeepDriveErrorsQuiet();

// What kind of drive the root ("C:\") is, from the system's table alone.
DriveKind DriveKindOf(const std::string& root);

// The volume label of a fixed or memory drive, "" for any other kind: asking a removable or
// network drive could hold the caller for seconds, so that is never done.
std::string FixedDriveLabel(const std::string& root);

}  // namespace platform::filelist::win32
