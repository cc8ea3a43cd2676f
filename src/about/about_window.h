// The About window and its nested event loop.
#pragma once

#include <string>

namespace vireo {

void ShowAboutWindow();
// The text of label 61, built from the build's settings.
std::string AboutText();

}  // namespace vireo
