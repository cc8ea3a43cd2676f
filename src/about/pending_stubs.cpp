// Placeholder until the About window lands.
#include "about/about_window.h"

namespace vireo {

void ShowAboutWindow() {}
QString AboutText() { return {}; }

}  // namespace vireo
