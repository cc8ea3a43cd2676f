// The program queue as the toolkit's tests read it: what was queued so far, all of it taken,
// and how many of it are one control's reports of one kind.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/events.h"
#include "platform/toolkit.h"

namespace testing_support {

inline std::vector<platform::Event> TakeQueuedEvents() {
    platform::ProcessPendingToolkitEvents();
    std::vector<platform::Event> events;
    while (platform::WaitForEventFor(0) != platform::EventKind::None) {
        events.push_back(platform::CurrentEvent());
    }
    return events;
}

inline int CountReports(const std::vector<platform::Event>& events, platform::ControlEventType type,
                        int source) {
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const auto& e) {
        return e.kind == platform::EventKind::ControlEvent && e.type == type && e.source == source;
    }));
}

}  // namespace testing_support
