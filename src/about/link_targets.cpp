#include "about/link_targets.h"

#include "app/ids.h"
#include "app/settings.h"
#include "platform/dialogs.h"
#include "platform/shell.h"

namespace vireo {
namespace {

// Kept as plain text, not percent-encoded: the shell's handlers take the address as text and
// the mail program shows the subject exactly as written here.
constexpr char16_t kMailScheme[] = u"mailto:";
constexpr char16_t kMailSubject[] = u"?subject=Besoin d'aide avec Korvel Vireo";

struct LinkWarning {
    const char16_t* title;
    const char16_t* text;
};

constexpr LinkWarning kWebWarning{
    u"Connexion...", u"Impossible de se connecter au site, vérifiez votre connexion à internet."};
constexpr LinkWarning kMailWarning{u"Messagerie...", u"Impossible d'utiliser votre messagerie!"};

}  // namespace

QString WebLinkTarget() {
    return QString::fromUtf16(settings::kWebSiteAddress);
}

QString MailLinkTarget() {
    return QString::fromUtf16(kMailScheme) + QString::fromUtf16(settings::kSupportMailAddress) +
           QString::fromUtf16(kMailSubject);
}

bool FollowAboutLink(int control) {
    const bool web = control == ids::kAboutWebLink;
    if (platform::OpenAddress(web ? WebLinkTarget() : MailLinkTarget())) {
        return true;
    }
    const LinkWarning& warning = web ? kWebWarning : kMailWarning;
    platform::ShowMessageBox(QString::fromUtf16(warning.title), QString::fromUtf16(warning.text),
                             platform::MessageIcon::Warning);
    return false;
}

}  // namespace vireo
