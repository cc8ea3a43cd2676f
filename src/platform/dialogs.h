// Message boxes, choosers and the text requester, behind one seam that tests replace.
#pragma once

#include <QString>
#include <functional>

namespace platform {

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageButtons { Ok, YesNo };

// Results of ShowMessageBox.
inline constexpr int kAnswerOk = 1;
inline constexpr int kAnswerYes = 6;
inline constexpr int kAnswerNo = 7;

enum class DialogKind { MessageBox, OpenFileChooser, FolderChooser, TextRequester };

// Everything a dialog was asked to show; texts are kept exactly as the program passed them
// ("\r" included), the shown dialog turns "\r", "\n" and "\r\n" into line breaks.
struct DialogRequest {
    DialogKind kind = DialogKind::MessageBox;
    QString title{};
    QString text{};  // message text, or the requester's prompt
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    QString startFolder{};  // choosers
    QString pattern{};      // file chooser
    QString defaultText{};  // requester
};

struct DialogAnswer {
    int button = kAnswerOk;  // message boxes
    QString text;            // choosers and requester: "" means cancelled
};

// Shows a message box; returns kAnswerOk, kAnswerYes or kAnswerNo.
int ShowMessageBox(const QString& title, const QString& text, MessageIcon icon,
                   MessageButtons buttons = MessageButtons::Ok);
// File-open chooser: one filter, single choice, the typed file need not exist (its folder
// must); never changes the working directory. Returns the full path, "" when cancelled.
QString ChooseFileToOpen(const QString& title, const QString& startFolder, const QString& pattern);
// Folder chooser; returns the folder with a trailing separator, "" when cancelled.
QString ChooseFolder(const QString& title, const QString& startFolder);
// Modal requester with a prompt, an edit field holding `defaultText` (caret at its end) and an
// OK button; returns the typed text, "" on Escape or close.
QString AskForText(const QString& title, const QString& prompt, const QString& defaultText);

// Replaces every dialog by `responder` (tests); an empty function restores the real dialogs.
using DialogResponder = std::function<DialogAnswer(const DialogRequest&)>;
void SetDialogResponder(DialogResponder responder);

// Turns the program's "\r", "\n" and "\r\n" line ends into the toolkit's line breaks.
QString TextForDisplay(const QString& text);

}  // namespace platform
