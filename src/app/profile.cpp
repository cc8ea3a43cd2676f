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

bool ReadBackupProfile(const std::string& path, BackupProfile& profile) {
    const int file = platform::OpenTextFileExclusive(path);
    if (file == 0) {
        return false;
    }
    profile.ProfileName = platform::ReadTextLine(file);
    profile.BackupFolder = platform::ReadTextLine(file);
    platform::CloseTextFile(file);
    return true;
}

void LoadBackupProfile(const std::string& path) {
    ReadBackupProfile(path, Profile);
}

}  // namespace vireo
