// The three display modes that the icons view takes on.
#pragma once

namespace platform::filelist {

class IconsView;

// kViewLargeIcons, kViewSmallIcons or kViewList.
void ConfigureIconsView(IconsView& view, int mode);

}  // namespace platform::filelist
