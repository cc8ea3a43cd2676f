// Inside the toolkit layer: what screen readers are told of the layer's own widgets.
#pragma once

namespace platform::detail {

// Presents the numbered windows as windows (as alerts once announced) and the hyperlinks as
// links that a reader can follow; called before the first window is made.
void InstallAccessibility();

}  // namespace platform::detail
