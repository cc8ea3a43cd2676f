/*
 * Locates the profile folder, lets the user pick a file in it and copies that file's first two
 * lines into a BackupProfile, with ProfileChooser relying on ProfileFolder having been set
 * beforehand.
 */
#include "app/profile.h"

#include "platform/dialogs.h"
#include "platform/files.h"

namespace vireo {
namespace {

constexpr char kChooserTitle[] = "Sélectionnez le profil de sauvegarde";
constexpr char kProfilePattern[] = "*.ini";
constexpr const char* kProfileSubfolders[] = {"Korvel Data", "Quenlid"};

}  // namespace

std::string ComputeProfileFolder(const std::string& workingDirectory) {
    const std::string separator = platform::PathSeparator();
    std::string folder = workingDirectory;
    // Both "D:\Apps" and "D:\Apps\" give "D:\Apps\Korvel Data\Quenlid\" when the separator is a
    // backslash; the result ends with a separator too.
    if (!folder.ends_with(separator)) {
        folder += separator;
    }
    for (const char* part : kProfileSubfolders) {
        folder += part + separator;
    }
    return folder;
}

std::string ProfileChooser() {
    return platform::ChooseFileToOpen(kChooserTitle, ProfileFolder, kProfilePattern);
}

int ReadBackupProfileError(const std::string& path, BackupProfile& profile) {
    int file = 0;
    if (const int error = platform::OpenTextFileExclusiveError(path, file)) {
        return error;
    }
    // The order of these two reads decides which line becomes the name and which the folder.
    profile.ProfileName = platform::ReadTextLine(file);
    profile.BackupFolder = platform::ReadTextLine(file);
    platform::CloseTextFile(file);
    return 0;
}

bool ReadBackupProfile(const std::string& path, BackupProfile& profile) {
    return ReadBackupProfileError(path, profile) == 0;
}

void LoadBackupProfile(const std::string& path) {
    ReadBackupProfile(path, Profile);
}

}  // namespace vireo
