// The main window's layout by fixed formulas of its client size.
#pragma once

namespace vireo {

// Bound to the main window's size event; never called directly by the program.
void LayoutMainWindow();

}  // namespace vireo
