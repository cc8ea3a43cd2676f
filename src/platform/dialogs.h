// Message boxes, choosers and the text requester, behind one seam that tests replace.
#pragma once

#include <functional>
#include <string>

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
    std::string title{};
    std::string text{};  // message text, or the requester's prompt
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    std::string startFolder{};  // choosers
    std::string pattern{};      // file chooser
    std::string defaultText{};  // requester
};

struct DialogAnswer {
    int button = kAnswerOk;  // message boxes
    std::string text;        // choosers and requester: "" means cancelled
};

// Shows a message box; returns kAnswerOk, kAnswerYes or kAnswerNo.
int ShowMessageBox(const std::string& title, const std::string& text, MessageIcon icon,
                   MessageButtons buttons = MessageButtons::Ok);
// File-open chooser: one filter, single choice, the typed file need not exist (its folder
// must); never changes the working directory. Returns the full path, "" when cancelled.
std::string ChooseFileToOpen(const std::string& title, const std::string& startFolder,
                             const std::string& pattern);
// Folder chooser; returns the folder with a trailing separator, "" when cancelled. The chosen
// folder is given in the file system's own bytes as far as the chooser lets them be known.
std::string ChooseFolder(const std::string& title, const std::string& startFolder);
// Modal requester with a prompt, an edit field holding `defaultText` (caret at its end) and an
// OK button; returns the typed text, "" on Escape or close. Text left as it was shown comes back
// as `defaultText` itself, byte for byte, also where the field could only show it approximately.
std::string AskForText(const std::string& title, const std::string& prompt,
                       const std::string& defaultText);

// Replaces every dialog by `responder` (tests); an empty function restores the real dialogs.
using DialogResponder = std::function<DialogAnswer(const DialogRequest&)>;
void SetDialogResponder(DialogResponder responder);

// Turns the program's "\r", "\n" and "\r\n" line ends into the toolkit's line breaks.
std::string TextForDisplay(const std::string& text);

}  // namespace platform
