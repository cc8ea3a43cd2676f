// Keys as the program knows them, whichever toolkit reads the keyboard, and the keyboard focus.
#pragma once

#include <vector>

namespace platform {

enum class Key {
    None,
    Enter,  // both the main Enter key and the keypad's
    Escape,
    Tab,
    Backspace,
    Delete,
    Menu,  // the context-menu key
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    LetterF,  // letters only with Ctrl or Alt: alone they are the lists' type-ahead
    LetterV,
};

enum KeyModifiers : unsigned {
    kNoModifier = 0,
    kShift = 1u << 0,
    kControl = 1u << 1,
    kAlt = 1u << 2,
};

// One key pressed with exactly these modifiers held.
struct KeyStroke {
    Key key = Key::None;
    unsigned modifiers = kNoModifier;
    friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};

// From now on, a press of one of `strokes` anywhere in `window` queues a KeyPressed event (its
// source: the control that has the focus, -1 for none) instead of acting in the window: Tab no
// longer moves the focus there, Enter no longer presses a button. The focused control keeps the
// strokes it uses itself: a file list keeps Enter on a folder row, which it opens. A key held
// down counts once. Every other key works in the window as the toolkit makes it work; an empty
// list gives the window back all its keys.
void DeliverKeyStrokes(int window, const std::vector<KeyStroke>& strokes);

// Gives control `id` the keyboard focus (a file list: the view it shows now).
void FocusControl(int id);
// The control that has the keyboard focus in the active window, -1 when none has it.
int FocusedControl();

}  // namespace platform
