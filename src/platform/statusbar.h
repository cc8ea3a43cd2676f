// A status bar along the bottom edge of a window, with fields of fixed or shared width.
#pragma once

#include <string>

#include "platform/types.h"

namespace platform {

inline constexpr int kStatusBarHeight = 22;
// Width of a field that shares the remaining width equally with the other shared fields.
inline constexpr int kSharedWidth = -1;

enum StatusFieldStyle : unsigned {
    kFieldSunken = 0,
    kFieldRaised = 1u << 0,
    kFieldRight = 1u << 1,
};

bool CreateStatusBar(int statusBar, int window);
bool StatusBarExists(int statusBar);
void AddStatusField(int statusBar, int width);
void SetStatusFieldText(int statusBar, int field, const std::string& text, unsigned style);
void SetStatusFieldImage(int statusBar, int field, ImageHandle image, unsigned style = 0);
std::string StatusFieldText(int statusBar, int field);
ImageHandle StatusFieldImage(int statusBar, int field);
unsigned StatusFieldStyle(int statusBar, int field);
// Widths as currently laid out (the size grip excluded).
int StatusFieldWidth(int statusBar, int field);
int StatusFieldCount(int statusBar);

}  // namespace platform
