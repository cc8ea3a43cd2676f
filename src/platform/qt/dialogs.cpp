#include "platform/dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/files.h"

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
    QMessageBox box(QtIcon(request.icon), request.title, TextForDisplay(request.text),
                    QMessageBox::NoButton, DialogOwner());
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

QString RealFileChooser(const DialogRequest& request) {
    QFileDialog dialog(DialogOwner(), request.title, request.startFolder, request.pattern);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // The typed file need not exist (the caller checks it); its folder must.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.selectFile(QString());
    KeepAboveTopmost(&dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    const QString chosen = QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
    if (!QDir(QFileInfo(chosen).absolutePath()).exists()) {
        return {};
    }
    return chosen;
}

QString RealFolderChooser(const DialogRequest& request) {
    QString folder = QFileDialog::getExistingDirectory(
        DialogOwner(), request.title, request.startFolder, QFileDialog::ShowDirsOnly);
    if (folder.isEmpty()) {
        return {};
    }
    folder = QDir::toNativeSeparators(folder);
    if (!folder.endsWith(PathSeparator())) {
        folder += PathSeparator();
    }
    return folder;
}

QString RealTextRequester(const DialogRequest& request) {
    QDialog dialog(DialogOwner());
    dialog.setWindowTitle(request.title);
    KeepAboveTopmost(&dialog);
    auto* layout = new QVBoxLayout(&dialog);
    auto* prompt = new QLabel(TextForDisplay(request.text));
    auto* field = new QLineEdit(request.defaultText);
    field->setCursorPosition(static_cast<int>(request.defaultText.size()));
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
    return field->text();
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

int ShowMessageBox(const QString& title, const QString& text, MessageIcon icon,
                   MessageButtons buttons) {
    return Ask({.kind = DialogKind::MessageBox,
                .title = title,
                .text = text,
                .icon = icon,
                .buttons = buttons})
        .button;
}

QString ChooseFileToOpen(const QString& title, const QString& startFolder, const QString& pattern) {
    return Ask({.kind = DialogKind::OpenFileChooser,
                .title = title,
                .startFolder = startFolder,
                .pattern = pattern})
        .text;
}

QString ChooseFolder(const QString& title, const QString& startFolder) {
    return Ask({.kind = DialogKind::FolderChooser, .title = title, .startFolder = startFolder})
        .text;
}

QString AskForText(const QString& title, const QString& prompt, const QString& defaultText) {
    return Ask({.kind = DialogKind::TextRequester,
                .title = title,
                .text = prompt,
                .defaultText = defaultText})
        .text;
}

void SetDialogResponder(DialogResponder responder) {
    gResponder = std::move(responder);
}

QString TextForDisplay(const QString& text) {
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

}  // namespace platform
