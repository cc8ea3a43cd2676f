// The main window's keys: the toolbar command each one sends, and the keys that open a list's
// popup menu.
#pragma once

#include <string>

#include "platform/events.h"

namespace vireo {

// Has the main window hand its keys to the loop, names each key in its toolbar button's
// description (also Ctrl+A, which the lists handle themselves, on "Sélectionner tous les
// fichiers") and at the right of the popup items that do the same as a key of their own, and
// gives the active panel's list the focus.
void EnableKeyboard();

// The toolbar command that `stroke` sends when pressed with the focus in control `focused` (-1
// for none); 0 for none. Enter and Delete act only where the focus is in a file list, on what it
// shows.
int CommandOfKey(const platform::KeyStroke& stroke, int focused);
// The key's name as the toolbar's descriptions give it ("Maj+Suppr"); "" for none.
std::string KeyNameOfCommand(int command);

// A key pressed in the main window: the command it stands for is queued as the toolbar queues
// it, on the panel whose list has the focus (which becomes the active panel first, as Tab makes
// it), or on the active panel when no list has it. Tab is button 19 pressed, and then the focus
// goes to the new active panel's list.
void HandleKeyPress(const platform::Event& event);

}  // namespace vireo
