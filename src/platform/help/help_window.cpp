/*
 * Builds the help window around a HelpBrowser, which takes over the archive and is asked for it
 * again whenever the title or path is needed. The toolbar's actions drive the browser directly,
 * and the browser's signals switch the back and forward buttons on and off.
 */
#include "platform/help/help_window.h"

#include <QAction>
#include <QKeySequence>
#include <QStyle>
#include <QToolBar>

#include "platform/help/help_browser.h"

namespace platform::help {

namespace {

constexpr int kInitialWidth = 800;
constexpr int kInitialHeight = 600;

}  // namespace

HelpWindow::HelpWindow(std::unique_ptr<ChmArchive> archive)
    : browser_(new HelpBrowser(std::move(archive), this)) {
    // The window deletes itself when closed, so it must be created with new, and plain pointers to
    // it dangle afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    const QString title = browser_->Archive().SystemInfo().title;
    setWindowTitle(title.isEmpty() ? QString::fromUtf8(kFallbackHelpTitle) : title);
    setCentralWidget(browser_);
    AddNavigationBar();
    resize(kInitialWidth, kInitialHeight);
    // Comes after AddNavigationBar, so the buttons are already connected when the first page
    // changes the history.
    browser_->ShowDefaultTopic();
}

QString HelpWindow::HelpFilePath() const {
    return browser_->Archive().Path();
}

void HelpWindow::AddNavigationBar() {
    QToolBar* bar = addToolBar(QStringLiteral("Navigation"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    QAction* back = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack),
                                   QStringLiteral("Précédent"), browser_, &QTextBrowser::backward);
    back->setShortcut(QKeySequence::Back);
    // Starts disabled because there is no history yet; backwardAvailable enables it later.
    back->setEnabled(false);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);

    QAction* forward = bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward),
                                      QStringLiteral("Suivant"), browser_, &QTextBrowser::forward);
    forward->setShortcut(QKeySequence::Forward);
    forward->setEnabled(false);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);

    bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), QStringLiteral("Accueil"),
                   browser_, &HelpBrowser::ShowDefaultTopic);
}

}  // namespace platform::help
