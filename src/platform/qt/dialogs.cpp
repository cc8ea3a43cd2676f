#include "platform/dialogs.h"

#include <sys/stat.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/french_file_view.h"
#include "platform/qt/requester_field.h"
#include "platform/qt/text.h"

namespace platform {
namespace {

DialogResponder gResponder;

QWidget* DialogOwner() {
    return QApplication::activeWindow();
}

bool AnyTopmostWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
            return true;
        }
    }
    return false;
}

// A message shown while a topmost window (the busy window) is up must not hide behind it.
void KeepAboveTopmost(QWidget* dialog) {
    if (AnyTopmostWindow()) {
        dialog->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }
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
        case MessageIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

int RealMessageBox(const DialogRequest& request) {
    QMessageBox box(QtIcon(request.icon), detail::ToQt(request.title),
                    detail::ToQt(TextForDisplay(request.text)), QMessageBox::NoButton,
                    DialogOwner());
    box.setTextFormat(Qt::PlainText);
    KeepAboveTopmost(&box);
    if (request.buttons == MessageButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        return box.exec() == QMessageBox::Yes ? kAnswerYes : kAnswerNo;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return kAnswerOk;
}

bool IsFolder(const std::string& path) {
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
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
            const std::string path = detail::PathFromQt(chosen.constFirst());
            const auto cut = path.rfind('/');
            if (!IsFolder(path) &&
                (cut == std::string::npos || !IsFolder(path.substr(0, cut + 1)))) {
                QMessageBox::warning(this, windowTitle(),
                                     chosen.constFirst() + QString::fromUtf8(kFolderMissing));
                return;
            }
        }
        QFileDialog::accept();
    }
};

std::string RealFileChooser(const DialogRequest& request) {
    FileToOpenDialog dialog(DialogOwner(), detail::ToQt(request.title),
                            detail::ToQt(request.startFolder), detail::ToQt(request.pattern));
    // The desktop's own dialog would not ask this one whether a typed name may be accepted.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.selectFile(QString());
    detail::UseFrenchFileView(dialog);
    KeepAboveTopmost(&dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return detail::PathFromQt(dialog.selectedFiles().constFirst());
}

std::string RealFolderChooser(const DialogRequest& request) {
    QFileDialog dialog(DialogOwner(), detail::ToQt(request.title),
                       detail::ToQt(request.startFolder));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    detail::UseFrenchFileView(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    std::string chosen = detail::PathFromQt(dialog.selectedFiles().constFirst());
    if (chosen.empty() || chosen.back() != '/') {
        chosen += '/';
    }
    return chosen;
}

std::string RealTextRequester(const DialogRequest& request) {
    QDialog dialog(DialogOwner());
    dialog.setWindowTitle(detail::ToQt(request.title));
    KeepAboveTopmost(&dialog);
    auto* layout = new QVBoxLayout(&dialog);
    auto* prompt = new QLabel(detail::ToQt(TextForDisplay(request.text)));
    const QString shownDefault = detail::ToQt(request.defaultText);
    auto* field = new detail::RequesterField(shownDefault);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    layout->addWidget(prompt);
    layout->addWidget(field);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    dialog.setMinimumWidth(320);
    field->setFocus();
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    // A name left as it was keeps its own bytes, even those the field could not show.
    if (field->text() == shownDefault) {
        return request.defaultText;
    }
    return detail::FromQt(field->text());
}

DialogAnswer Ask(const DialogRequest& request) {
    if (gResponder) {
        return gResponder(request);
    }
    DialogAnswer answer;
    switch (request.kind) {
        case DialogKind::MessageBox:
            answer.button = RealMessageBox(request);
            break;
        case DialogKind::OpenFileChooser:
            answer.text = RealFileChooser(request);
            break;
        case DialogKind::FolderChooser:
            answer.text = RealFolderChooser(request);
            break;
        case DialogKind::TextRequester:
            answer.text = RealTextRequester(request);
            break;
    }
    return answer;
}

}  // namespace

int ShowMessageBox(const std::string& title, const std::string& text, MessageIcon icon,
                   MessageButtons buttons) {
    return Ask({.kind = DialogKind::MessageBox,
                .title = title,
                .text = text,
                .icon = icon,
                .buttons = buttons})
        .button;
}

std::string ChooseFileToOpen(const std::string& title, const std::string& startFolder,
                             const std::string& pattern) {
    return Ask({.kind = DialogKind::OpenFileChooser,
                .title = title,
                .startFolder = startFolder,
                .pattern = pattern})
        .text;
}

std::string ChooseFolder(const std::string& title, const std::string& startFolder) {
    return Ask({.kind = DialogKind::FolderChooser, .title = title, .startFolder = startFolder})
        .text;
}

std::string AskForText(const std::string& title, const std::string& prompt,
                       const std::string& defaultText) {
    return Ask({.kind = DialogKind::TextRequester,
                .title = title,
                .text = prompt,
                .defaultText = defaultText})
        .text;
}

void SetDialogResponder(DialogResponder responder) {
    gResponder = std::move(responder);
}

std::string TextForDisplay(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace platform
