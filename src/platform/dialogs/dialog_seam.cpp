// The one way to every dialog, the same on each toolkit: a scripted responder, when a test set
// one, answers instead of the toolkit's real dialogs.
#include <utility>

#include "platform/dialogs.h"
#include "platform/dialogs/shown_dialogs.h"
#include "platform/files.h"

namespace platform {
namespace {

// Empty means the real dialogs. Ask tests it on each call, so a responder set or removed counts
// from the next dialog on.
DialogResponder gResponder;

// Leaves an empty folder empty: "" stands for a cancelled chooser, and a lone separator added to
// it would read as a chosen folder.
std::string WithTrailingSeparator(std::string folder) {
    if (!folder.empty() && !IsPathSeparator(folder.back())) {
        folder += PathSeparator();
    }
    return folder;
}

// A proposal left as it was comes back as the program's own bytes, also where the field could
// only show it approximately.
std::string RequesterResult(const DialogRequest& request) {
    const detail::RequesterAnswer answer = detail::ShowTextRequesterNow(request);
    // Escape and the close box give "", the same result as accepting an emptied field, so callers
    // of AskForText cannot tell the two apart.
    if (!answer.accepted) {
        return {};
    }
    return answer.unchanged ? request.defaultText : answer.text;
}

// Fills the one member that belongs to the request's kind, button for message boxes and text for
// the others; the other member keeps its default.
DialogAnswer Ask(const DialogRequest& request) {
    if (gResponder) {
        // Handed back as it is: a scripted folder gets no trailing separator and a scripted text
        // is not compared with the proposal, so the responder must give the final form.
        return gResponder(request);
    }
    DialogAnswer answer;
    switch (request.kind) {
        case DialogKind::MessageBox:
            answer.button = detail::ShowMessageBoxNow(request);
            break;
        case DialogKind::OpenFileChooser:
            answer.text = detail::ShowFileChooserNow(request);
            break;
        case DialogKind::FolderChooser:
            answer.text = WithTrailingSeparator(detail::ShowFolderChooserNow(request));
            break;
        case DialogKind::TextRequester:
            answer.text = RequesterResult(request);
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
    // The result is never longer than the input, so one reservation is enough.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            // Swallows the second half of a "\r\n" pair, which would otherwise give two breaks:
            // "a\r\nb\rc" becomes "a\nb\nc". The bound test comes first because a "\r" may be the
            // last character.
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
