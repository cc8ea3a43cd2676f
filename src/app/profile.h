// Backup profiles: the folder that holds them, the chooser and the two values read from one.
#pragma once

#include <string>

#include "app/state.h"

namespace vireo {

// `workingDirectory` (a trailing separator added when missing) + "Korvel Data/Quenlid/".
std::string ComputeProfileFolder(const std::string& workingDirectory);

// The file-open chooser on the ProfileFolder with the "*.ini" pattern; "" when cancelled.
std::string ProfileChooser();

// Reads the profile's first line as its name and its second as its backup folder. Returns false,
// changing nothing, when the file cannot be opened exclusively.
bool ReadBackupProfile(const std::string& path, BackupProfile& profile);
// The same telling why it could not be opened: 0 when read, otherwise the system's error number.
int ReadBackupProfileError(const std::string& path, BackupProfile& profile);

// Fills the program-wide Profile from the file; a file that cannot be opened leaves it as it
// was, without any message.
void LoadBackupProfile(const std::string& path);

}  // namespace vireo
