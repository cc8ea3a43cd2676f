#include "app/profile.h"

#include "platform/dialogs.h"
#include "platform/files.h"

namespace vireo {
namespace {

constexpr char16_t kChooserTitle[] = u"Sélectionnez le profil de sauvegarde";
constexpr char16_t kProfilePattern[] = u"*.ini";
constexpr char16_t kProfileSubfolders[][12] = {u"Korvel Data", u"Quenlid"};

}  // namespace

QString ComputeProfileFolder(const QString& workingDirectory) {
    const QString separator = platform::PathSeparator();
    QString folder = workingDirectory;
    if (!folder.endsWith(separator)) {
        folder += separator;
    }
    for (const auto* part : kProfileSubfolders) {
        folder += QString::fromUtf16(part) + separator;
    }
    return folder;
}

QString ProfileChooser() {
    return platform::ChooseFileToOpen(QString::fromUtf16(kChooserTitle), ProfileFolder,
                                      QString::fromUtf16(kProfilePattern));
}

bool ReadBackupProfile(const QString& path, BackupProfile& profile) {
    const int file = platform::OpenTextFileExclusive(path);
    if (file == 0) {
        return false;
    }
    profile.ProfileName = platform::ReadTextLine(file);
    profile.BackupFolder = platform::ReadTextLine(file);
    platform::CloseTextFile(file);
    return true;
}

void LoadBackupProfile(const QString& path) {
    ReadBackupProfile(path, Profile);
}

}  // namespace vireo
