// The real dialogs on Qt, shown through the seam of dialog_seam.cpp.
#include <sys/stat.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/dialogs/shown_dialogs.h"
#include "platform/qt/french_file_view.h"
#include "platform/qt/requester_field.h"
#include "platform/qt/text.h"
#include "platform/qt/top_window.h"
#include "platform/toolkit.h"

namespace platform::detail {
namespace {

// Local folders answer in microseconds.
constexpr int kAnswerMs = 50;

// The program's window kept on top (the busy window of a file operation), nullptr when none is
// shown.
QWidget* ShownTopmostWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<TopWindow*>(widget) != nullptr && widget->isVisible() &&
            widget->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
            return widget;
        }
    }
    return nullptr;
}

// A dialog belongs to the window kept on top while one is shown, so that the window manager
// stacks it over that window, where the user sees what Enter would answer; otherwise to the
// active window.
QWidget* DialogOwner() {
    QWidget* topmost = ShownTopmostWindow();
    return topmost != nullptr ? topmost : QApplication::activeWindow();
}

// Stands above the other windows kept on top, as its owner does.
void KeepAboveTopmost(QWidget* dialog) {
    if (ShownTopmostWindow() != nullptr) {
        dialog->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }
}

// Runs the dialog, then makes its owner the active window again, as the system's own message
// boxes leave it: a window manager may give the focus elsewhere once the dialog is gone (some
// never give it to a tool window, the About window), and the owner's keys would go nowhere.
int RunModal(QDialog& dialog) {
    const QPointer<QWidget> owner = dialog.parentWidget();
    const int result = dialog.exec();
    if (owner && owner->isVisible()) {
        owner->activateWindow();
    }
    return result;
}

QMessageBox::Icon QtIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Warning:
            return QMessageBox::Warning;
        case MessageIcon::Error:
            return QMessageBox::Critical;
        case MessageIcon::Question:
            return QMessageBox::Question;
        // Leaves the switch for the return below, which also serves a value outside the
        // enumeration.
        case MessageIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

// False for an empty path and whenever stat fails, be it for a missing entry or a folder on the
// way that may not be searched. Since stat follows symbolic links, a link to a folder counts as a
// folder.
bool IsFolder(const std::string& path) {
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Whether the folder answers at once. Asked on a thread of its own: a folder of a volume that
// stopped answering would hold the dialog, which asks on the user-interface thread, for good.
bool Answers(const std::string& folder) {
    struct Question {
        std::mutex mutex;
        std::condition_variable answered;
        bool done = false;
    };
    auto question = std::make_shared<Question>();
    RunDetached([question, folder] {
        struct stat st;
        stat(folder.c_str(), &st);
        const std::lock_guard lock(question->mutex);
        question->done = true;
        question->answered.notify_all();
    });
    std::unique_lock lock(question->mutex);
    return question->answered.wait_for(lock, std::chrono::milliseconds(kAnswerMs),
                                       [&] { return question->done; });
}

// A chooser is not opened on a folder that does not answer at once: it opens in the user's
// home folder instead, from where the user can still go anywhere.
QString StartFolderThatAnswers(const std::string& folder) {
    return folder.empty() || Answers(folder) ? ToQt(folder) : QDir::homePath();
}

constexpr char kFolderMissing[] = "\nCe dossier n'existe pas.\nVérifiez le chemin d'accès.";

// Refuses a typed name whose folder does not exist, says so as file dialogs do, and stays
// open; the file itself need not exist (the caller checks it).
class FileToOpenDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override {
        const QStringList chosen = selectedFiles();
        if (!chosen.isEmpty()) {
            const std::string path = PathFromQt(chosen.constFirst());
            const auto cut = path.rfind('/');
            // A folder itself passes, and so does a name whose parent folder exists. For
            // "/home/a/new.txt" the last slash is at 7, so "/home/a/" is tested. Keeping the slash
            // matters for "/new.txt", where the cut is at 0 and the part tested is "/" rather than
            // an empty string.
            if (!IsFolder(path) &&
                (cut == std::string::npos || !IsFolder(path.substr(0, cut + 1)))) {
                QMessageBox::warning(this, windowTitle(),
                                     chosen.constFirst() + QString::fromUtf8(kFolderMissing));
                // Returning without the base accept() leaves the dialog's exec() running, so the
                // user can correct the name.
                return;
            }
        }
        QFileDialog::accept();
    }
};

}  // namespace

int ShowMessageBoxNow(const DialogRequest& request) {
    QMessageBox box(QtIcon(request.icon), ToQt(request.title), ToQt(TextForDisplay(request.text)),
                    QMessageBox::NoButton, DialogOwner());
    box.setTextFormat(Qt::PlainText);
    KeepAboveTopmost(&box);
    if (request.buttons == MessageButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        return RunModal(box) == QMessageBox::Yes ? kAnswerYes : kAnswerNo;
    }
    box.setStandardButtons(QMessageBox::Ok);
    RunModal(box);
    return kAnswerOk;
}

std::string ShowFileChooserNow(const DialogRequest& request) {
    FileToOpenDialog dialog(DialogOwner(), ToQt(request.title),
                            StartFolderThatAnswers(request.startFolder), ToQt(request.pattern));
    // The desktop's own dialog would not ask this one whether a typed name may be accepted.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.selectFile(QString());
    UseFrenchFileView(dialog);
    KeepAboveTopmost(&dialog);
    if (RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return PathFromQt(dialog.selectedFiles().constFirst());
}

std::string ShowFolderChooserNow(const DialogRequest& request) {
    QFileDialog dialog(DialogOwner(), ToQt(request.title),
                       StartFolderThatAnswers(request.startFolder));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    UseFrenchFileView(dialog);
    KeepAboveTopmost(&dialog);
    if (RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return PathFromQt(dialog.selectedFiles().constFirst());
}

RequesterAnswer ShowTextRequesterNow(const DialogRequest& request) {
    QDialog dialog(DialogOwner());
    dialog.setWindowTitle(ToQt(request.title));
    KeepAboveTopmost(&dialog);
    auto* layout = new QVBoxLayout(&dialog);
    auto* prompt = new QLabel(ToQt(TextForDisplay(request.text)));
    const QString shownDefault = ToQt(request.defaultText);
    auto* field = new RequesterField(shownDefault);
    // A reader names the field by the prompt and finds the prompt as its label.
    prompt->setBuddy(field);
    field->setAccessibleName(prompt->text().simplified());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    layout->addWidget(prompt);
    layout->addWidget(field);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    dialog.setMinimumWidth(320);
    field->setFocus();
    if (RunModal(dialog) != QDialog::Accepted) {
        return {};
    }
    return {.accepted = true,
            .unchanged = field->text() == shownDefault,
            .text = FromQt(field->text())};
}

}  // namespace platform::detail
