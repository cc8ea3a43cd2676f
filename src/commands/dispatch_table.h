// The main loop's table: which procedure each event reaches, and on which panel.
#pragma once

#include <optional>

#include "app/state.h"
#include "platform/events.h"

namespace vireo {

// Where an event leads: a procedure acting on a panel, one without a panel, or nowhere (both
// empty).
struct Route {
    void (*onPanel)(PanelPair panel) = nullptr;
    void (*withoutPanel)() = nullptr;
    PanelPair panel{};
};

// The route of `event`: drops and list reports go to the reporting list's panel, popup
// commands to their menu's panel, toolbar and view-mode commands to the ActivePanel as it is at
// this moment.
Route RouteOf(const platform::Event& event);

// The panel of file list `control`; none for any other control.
std::optional<PanelPair> PanelOfList(int control);

}  // namespace vireo
