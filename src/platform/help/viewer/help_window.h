// The help viewer's window: the table of contents beside the page view, under a small
// navigation bar. Closing it destroys it.
#pragma once

#include <QMainWindow>
#include <memory>

#include "platform/help/viewer/chm_archive.h"

namespace platform::help {

class HelpBrowser;
class HelpContentsView;

inline constexpr char kFallbackHelpTitle[] = "Aide Korvel Tessaro";

class HelpWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit HelpWindow(std::unique_ptr<ChmArchive> archive);

    HelpBrowser* Browser() const { return browser_; }
    // nullptr when the file has no table of contents.
    HelpContentsView* Contents() const { return contents_; }

private:
    void AddContentsPane();
    void AddNavigationBar();

    HelpBrowser* browser_;
    HelpContentsView* contents_ = nullptr;
};

}  // namespace platform::help
