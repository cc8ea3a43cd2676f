/*
 * Places the main window's controls anew from its current client size, splitting the width at w /
 * 2. The two lists are not moved here, only the splitter that holds them. At 1014 x 620, half is
 * 507 and the splitter becomes 1004 x 515.
 */
#include "ui/layout.h"

#include "app/ids.h"
#include "platform/controls.h"
#include "platform/windows.h"

namespace vireo {

void LayoutMainWindow() {
    constexpr int U = platform::kUnchanged;
    platform::ActivateWindowById(ids::kMainWindow);
    const int h = platform::WindowClientHeight(ids::kMainWindow);
    const int w = platform::WindowClientWidth(ids::kMainWindow);
    const int half = w / 2;

    platform::MoveControl(ids::kLeftCaption, U, U, U, U);
    platform::MoveControl(ids::kLeftFolderName, U, U, half - 145, U);
    // Starts where the folder name ends: 65 + (half - 145) = half - 80.
    platform::MoveControl(ids::kLeftCount, half - 80, U, U, U);
    platform::MoveControl(ids::kRightCaption, half, U, 60, U);
    platform::MoveControl(ids::kRightFolderName, half + 60, U, half - 140, U);
    platform::MoveControl(ids::kRightCount, w - 80, U, U, U);
    platform::MoveControl(ids::kSplitter, U, U, w - 10, h - 105);
    platform::MoveControl(ids::kLeftPath, U, h - 48, half - 5, U);
    platform::MoveControl(ids::kRightPath, half, h - 48, half - 3, U);

    platform::RepaintWindowNow(ids::kMainWindow);
}

}  // namespace vireo
