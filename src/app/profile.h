// Backup profiles: the folder that holds them, the chooser and the two values read from one.
#pragma once

#include <QString>

#include "app/state.h"

namespace vireo {

// `workingDirectory` (a trailing separator added when missing) + "Korvel Data/Quenlid/".
QString ComputeProfileFolder(const QString& workingDirectory);

// The file-open chooser on the ProfileFolder with the "*.ini" pattern; "" when cancelled.
QString ProfileChooser();

// Reads the profile's first line as its name and its second as its backup folder. Returns false,
// changing nothing, when the file cannot be opened exclusively.
bool ReadBackupProfile(const QString& path, BackupProfile& profile);

// Fills the program-wide Profile from the file; a file that cannot be opened leaves it as it
// was, without any message.
void LoadBackupProfile(const QString& path);

}  // namespace vireo
