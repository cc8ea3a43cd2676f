#include "about/about_window.h"

#include "about/about_loop.h"
#include "app/colours.h"
#include "app/ids.h"
#include "app/settings.h"
#include "app/state.h"
#include "platform/controls.h"
#include "platform/keys.h"
#include "platform/statusbar.h"
#include "platform/windows.h"

namespace vireo {
namespace {

constexpr char kTitle[] = "A propos de Korvel Vireo";
constexpr char kMailLinkText[] = "Contacter le support";
constexpr char kWebToolTipPrefix[] = "Se connecter au site web ";
constexpr char kMailToolTip[] = "Envoyer un e-mail au support";
constexpr char kCloseText[] = "Fermer";
// What a screen reader calls the pictures.
constexpr char kLogoName[] = "Logo";
constexpr char kEmblemName[] = "Site web";
constexpr char kMailIconName[] = "E-mail";

constexpr int kClientWidth = 600;
constexpr int kClientHeight = 300;
constexpr int kEmblemFieldWidth = 20;

// Inside the container; the image controls shrink to their pictures' own sizes.
constexpr platform::Geometry kContainerAt{0, 0, 600, 280};
constexpr platform::Geometry kLogoAt{0, 0, 247, 197};
constexpr platform::Geometry kEmblemAt{230, 20, 20, 20};
constexpr platform::Geometry kWebLinkAt{250, 20, 85, 20};
constexpr platform::Geometry kMailIconAt{360, 20, 20, 20};
constexpr platform::Geometry kMailLinkAt{380, 20, 110, 20};
constexpr platform::Geometry kTextAt{230, 60, 360, 150};
constexpr platform::Geometry kCloseAt{230, 230, 80, 22};

void CreateImage(int id, const platform::Geometry& at, int imageNumber, const char* name) {
    platform::CreateImageControl(id, at.x, at.y, at.width, at.height, IconSet[imageNumber]);
    platform::SetAccessibleText(id, name);
}

void CreateLink(int id, const platform::Geometry& at, const std::string& text,
                const std::string& toolTip) {
    platform::CreateHyperlink(id, at.x, at.y, at.width, at.height, text, colours::kLinkHover);
    platform::SetControlToolTip(id, toolTip);
    platform::SetControlBackground(id, colours::kAboutBackground);
}

void CreateAboutText() {
    const auto& at = kTextAt;
    platform::CreateTextLabel(ids::kAboutText, at.x, at.y, at.width, at.height, AboutText(), 0);
    platform::SetControlBackground(ids::kAboutText, colours::kAboutBackground);
    platform::SetControlTextColour(ids::kAboutText, colours::kAboutText);
}

// The order of creation is the order of the keyboard focus and of the screen reader.
void CreateContainerContent() {
    const auto& box = kContainerAt;
    platform::CreateContainer(ids::kAboutContainer, box.x, box.y, box.width, box.height,
                              platform::kBorderSingle);
    platform::SetControlBackground(ids::kAboutContainer, colours::kAboutBackground);
    platform::BeginContainer(ids::kAboutContainer);
    CreateImage(ids::kAboutLogo, kLogoAt, ids::kImgLogo, kLogoName);
    CreateImage(ids::kAboutEmblem, kEmblemAt, ids::kImgEmblemAbout, kEmblemName);
    CreateLink(ids::kAboutWebLink, kWebLinkAt, settings::kWebSiteLinkText,
               std::string(kWebToolTipPrefix) + settings::kWebSiteAddress);
    CreateImage(ids::kAboutMailIcon, kMailIconAt, ids::kImgMail, kMailIconName);
    CreateLink(ids::kAboutMailLink, kMailLinkAt, kMailLinkText, kMailToolTip);
    CreateAboutText();
    platform::CreatePushButton(ids::kAboutClose, kCloseAt.x, kCloseAt.y, kCloseAt.width,
                               kCloseAt.height, kCloseText);
    platform::EndContainer();
}

void CreateAboutStatusBar() {
    // A window without its status bar is still worth showing.
    if (!platform::CreateStatusBar(ids::kAboutStatusBar, ids::kAboutWindow)) {
        return;
    }
    platform::AddStatusField(ids::kAboutStatusBar, kEmblemFieldWidth);
    platform::AddStatusField(ids::kAboutStatusBar, platform::kSharedWidth);
    platform::SetStatusFieldImage(ids::kAboutStatusBar, 0, IconSet[ids::kImgEmblemAbout],
                                  platform::kFieldRaised);
    platform::SetStatusFieldText(ids::kAboutStatusBar, 1, settings::kCopyrightNotice,
                                 platform::kFieldRaised);
}

}  // namespace

void ShowAboutWindow() {
    // A tool window without system menu: no close box, so "Fermer" is the way out.
    if (platform::OpenWindow(ids::kAboutWindow, kClientWidth, kClientHeight, kTitle,
                             platform::kWindowToolWindow | platform::kWindowCentered) < 0) {
        return;
    }
    platform::UseWindowForControls(ids::kAboutWindow);
    CreateContainerContent();
    CreateAboutStatusBar();
    // Tab goes from link to link and to "Fermer", which has the focus first, so that Enter
    // closes the window unless a link was chosen.
    platform::DeliverKeyStrokes(ids::kAboutWindow,
                                {{platform::Key::Escape}, {platform::Key::Enter}});
    platform::MarkDefaultButton(ids::kAboutClose);
    platform::FocusControl(ids::kAboutClose);
    RunAboutLoop();
    platform::CloseWindowById(ids::kAboutWindow);
    // Controls made after this moment belong to the main window again, as before About.
    platform::UseWindowForControls(ids::kMainWindow);
}

}  // namespace vireo
