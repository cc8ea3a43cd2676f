// Controls, known by number. Coordinates are pixels of the parent's client area: the window's,
// or the container's for controls created between BeginContainer and EndContainer.
#pragma once

#include <string>

#include "platform/types.h"

namespace platform {

enum ControlFlags : unsigned {
    kBorderSunken = 1u << 0,
    kBorderSingle = 1u << 1,
    kTextCentered = 1u << 2,
    kTextRight = 1u << 3,
    kGridLines = 1u << 4,          // file lists, tables
    kExtendedSelection = 1u << 5,  // tables: Shift and Ctrl choose several rows
};

// Controls created from now on belong to this window.
void UseWindowForControls(int window);

bool CreateTextLabel(int id, int x, int y, int width, int height, const std::string& text,
                     unsigned flags);
// A single-line field the user can select and copy from, but not change.
bool CreateReadOnlyField(int id, int x, int y, int width, int height, const std::string& text,
                         unsigned flags);
// Shows `image` at its top-left corner and takes the image's size (0: stays empty).
bool CreateImageControl(int id, int x, int y, int width, int height, ImageHandle image);
// Underlined text, hand pointer, drawn in `hoverColour` while the mouse is over it; a click
// (button released over the label) queues a ControlEvent of the label.
bool CreateHyperlink(int id, int x, int y, int width, int height, const std::string& text,
                     Rgb hoverColour);
bool CreatePushButton(int id, int x, int y, int width, int height, const std::string& text);
// Draws the push button as its window's default one, the button Enter stands for (the window
// hands Enter to the program, which does what the button does).
void MarkDefaultButton(int id);
// Range 0 to 100; `marquee` switches it to the indeterminate mode with a 100 ms step.
bool CreateProgressBar(int id, int x, int y, int width, int height, bool marquee);
bool CreateContainer(int id, int x, int y, int width, int height, unsigned flags);
// Controls created until EndContainer are children of container `id`.
void BeginContainer(int id);
void EndContainer();

// A vertical splitter bar (7 pixels, raised) over two existing controls, which become its
// children. The second child's width is floor((width - 7) / r) with r = 2 at creation; dragging
// the bar sets r anew, resizing the splitter keeps it.
bool CreateSplitter(int id, int x, int y, int width, int height, int firstChild, int secondChild);
inline constexpr int kSplitterBarWidth = 7;

bool ControlExists(int id);
void SetControlText(int id, const std::string& text);
std::string ControlText(int id);
void SetControlBackground(int id, Rgb colour);
Rgb ControlBackground(int id);
void SetControlTextColour(int id, Rgb colour);
Rgb ControlTextColour(int id);
void SetControlFont(int id, FontHandle font);
void SetControlToolTip(int id, const std::string& text);
std::string ControlToolTip(int id);
// Any of the four values may be kUnchanged. A control that does not exist is not moved.
void MoveControl(int id, int x, int y, int width, int height);
Geometry ControlGeometry(int id);
// Name and description for screen readers.
void SetAccessibleText(int id, const std::string& name, const std::string& description = {});

// Fonts: `points` at the display's resolution, as -(points x dpi / 72) character height.
FontHandle CreateFontHandle(const std::string& family, int points, bool bold);

// ---- Controls the user sets: what the program sets in them queues nothing ----------------

// A single-line field the user types in (flags: kBorderSunken). Every change the user makes to
// its text queues a Change; one that still waits takes in the next, so that a slow answer
// catches up with the typing. ControlText and SetControlText read and set the text,
// FocusControl gives it the keyboard.
bool CreateEditField(int id, int x, int y, int width, int height, const std::string& text,
                     unsigned flags);

// In the texts of check boxes and radio buttons, as of push buttons, "&" marks the letter that
// chooses the control with Alt ("&&" shows one "&"). Readers hear the text as the name.

// A check box: a click, or Space while it has the focus, turns it over and queues a Change.
bool CreateCheckBox(int id, int x, int y, int width, int height, const std::string& text,
                    bool checked);
// A radio button of group `group` (any number; one group per number and window). Choosing one
// (a click, Space, or an arrow key moving through the group, which also moves the focus)
// unchecks the others of its group and queues a Change of the one chosen. Tab stops at the
// group's checked button only, or at its first one while none is checked.
bool CreateRadioButton(int id, int x, int y, int width, int height, const std::string& text,
                       int group, bool checked);
bool IsControlChecked(int id);
// Checking a radio button unchecks the others of its group.
void SetControlChecked(int id, bool checked);

}  // namespace platform
