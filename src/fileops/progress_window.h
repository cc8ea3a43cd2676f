// The "Please wait..." window shown while a file operation walks its items.
#pragma once

#include <string>

namespace vireo {

// Opens the window with `text` as the first line of its message; returns its number, -1 when
// it could not be opened.
int ShowProgressWindow(const std::string& text);
// Closes the window if it still exists; always returns 0.
int CloseProgressWindow(int window);

}  // namespace vireo
