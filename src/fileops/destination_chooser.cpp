#include "fileops/destination_chooser.h"

#include "app/state.h"
#include "platform/dialogs.h"

namespace vireo {
namespace {

constexpr char16_t kChooserTitle[] = u"Sélectionnez le répertoire de destination";

}  // namespace

QString ChooseDestination(const QString& sourceFolder) {
    const QString start = LastDestinationFolder.isEmpty() ? sourceFolder : LastDestinationFolder;
    return platform::ChooseFolder(QString::fromUtf16(kChooserTitle), start);
}

}  // namespace vireo
