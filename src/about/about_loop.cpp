#include "about/about_loop.h"

#include "about/link_targets.h"
#include "app/ids.h"
#include "platform/events.h"

namespace vireo {
namespace {

// Escape closes the window; Enter follows the link that has the focus, or else closes it.
bool EndsAboutWindowByKey(const platform::Event& event) {
    if (event.window != ids::kAboutWindow) {
        return false;
    }
    if (event.key == platform::KeyStroke{platform::Key::Escape}) {
        return true;
    }
    if (event.key != platform::KeyStroke{platform::Key::Enter}) {
        return false;
    }
    if (event.source == ids::kAboutWebLink || event.source == ids::kAboutMailLink) {
        return FollowAboutLink(event.source);
    }
    return true;
}

// True when the event just taken ends the About window. Events of the main window land here
// too and are dropped on purpose: while About is shown no command or panel report may run.
bool EndsAboutWindow(platform::EventKind kind) {
    if (kind == platform::EventKind::CloseRequest) {
        // Whichever window was asked to close, only About goes; the main window needs a new
        // request once the main loop is back.
        return true;
    }
    if (kind == platform::EventKind::KeyPressed) {
        return EndsAboutWindowByKey(platform::CurrentEvent());
    }
    if (kind != platform::EventKind::ControlEvent) {
        return false;
    }
    switch (platform::EventSource()) {
        case ids::kAboutWebLink:
        case ids::kAboutMailLink:
            return FollowAboutLink(platform::EventSource());
        case ids::kAboutClose:
            return true;
        default:
            return false;
    }
}

}  // namespace

void RunAboutLoop() {
    while (!EndsAboutWindow(platform::WaitForEvent())) {
    }
}

}  // namespace vireo
