// The two links of the About window: where they lead and what is said when they lead nowhere.
#pragma once

#include <string>

namespace vireo {

std::string WebLinkTarget();
std::string MailLinkTarget();

// Opens the target of link `control` (54 or 56); on failure shows the link's warning and returns
// false, so that the About window stays open for another try.
bool FollowAboutLink(int control);

}  // namespace vireo
