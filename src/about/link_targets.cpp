#include "about/link_targets.h"

#include "app/ids.h"
#include "app/settings.h"
#include "platform/dialogs.h"
#include "platform/shell.h"

namespace vireo {
namespace {

// Kept as plain text, not percent-encoded: the shell's handlers take the address as text and
// the mail program shows the subject exactly as written here.
constexpr char kMailScheme[] = "mailto:";
constexpr char kMailSubject[] = "?subject=Besoin d'aide avec Korvel Vireo";

struct LinkWarning {
    const char* title;
    const char* text;
};

constexpr LinkWarning kWebWarning{
    "Connexion...", "Impossible de se connecter au site, vérifiez votre connexion à internet."};
constexpr LinkWarning kMailWarning{"Messagerie...", "Impossible d'utiliser votre messagerie!"};

}  // namespace

std::string WebLinkTarget() {
    return settings::kWebSiteAddress;
}

std::string MailLinkTarget() {
    return std::string(kMailScheme) + settings::kSupportMailAddress + kMailSubject;
}

bool FollowAboutLink(int control) {
    const bool web = control == ids::kAboutWebLink;
    if (platform::OpenAddress(web ? WebLinkTarget() : MailLinkTarget())) {
        return true;
    }
    const LinkWarning& warning = web ? kWebWarning : kMailWarning;
    platform::ShowMessageBox(warning.title, warning.text, platform::MessageIcon::Warning);
    return false;
}

}  // namespace vireo
