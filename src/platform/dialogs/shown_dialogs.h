// The dialogs each toolkit layer really shows, behind the one seam of platform/dialogs.h
// (dialog_seam.cpp), which tests replace with a scripted responder. Requests arrive as the
// program made them; the seam has already turned nothing into display text.
#pragma once

#include <string>

#include "platform/dialogs.h"

namespace platform::detail {

// kAnswerOk, kAnswerYes or kAnswerNo.
int ShowMessageBoxNow(const DialogRequest& request);
// The chosen file's full path, "" when cancelled.
std::string ShowFileChooserNow(const DialogRequest& request);
// The chosen folder, with or without its trailing separator; "" when cancelled.
std::string ShowFolderChooserNow(const DialogRequest& request);

struct RequesterAnswer {
    bool accepted = false;   // Enter or OK; false for Escape or the close box
    bool unchanged = false;  // the field still holds the proposal exactly as it was shown
    std::string text;
};
RequesterAnswer ShowTextRequesterNow(const DialogRequest& request);

}  // namespace platform::detail
