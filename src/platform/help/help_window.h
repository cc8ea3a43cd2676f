// The help viewer's window: the table of contents beside the page view, under a small
// navigation bar. It belongs to no numbered window of the program and reports nothing to the
// program's event queue; closing it destroys it.
#pragma once

#include <QMainWindow>
#include <memory>

#include "platform/help/chm_archive.h"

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
    // The help file shown, as given when the window was opened.
    QString HelpFilePath() const;

private:
    void AddContentsPane();
    void AddNavigationBar();

    HelpBrowser* browser_;
    HelpContentsView* contents_ = nullptr;
};

}  // namespace platform::help
