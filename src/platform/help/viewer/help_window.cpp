/*
 * Builds the help window around one page view, with a tree of contents beside it when the file
 * yields entries. The constructor creates the page view first, since the title, the contents and
 * the bar's buttons depend on it or its archive. After that, signals carry the control: a chosen
 * entry shows its page, a change of page marks its entry, and the history turns the arrows on and
 * off.
 */
#include "platform/help/viewer/help_window.h"

#include <QAction>
#include <QKeySequence>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>

#include "platform/help/viewer/help_browser.h"
#include "platform/help/viewer/help_contents_view.h"
#include "platform/help/viewer/hhc_contents.h"

namespace platform::help {

namespace {

constexpr int kInitialWidth = 800;
constexpr int kInitialHeight = 600;
constexpr int kContentsWidth = 250;

// No contents file named, one that cannot be read and one without entries all give an empty list,
// on which AddContentsPane leaves the tree out.
std::vector<ContentsEntry> ReadContents(const ChmArchive& archive) {
    const QString file = archive.SystemInfo().contentsFile;
    if (file.isEmpty()) {
        return {};
    }
    const std::optional<QByteArray> sitemap = archive.Read(u'/' + file);
    return sitemap ? ParseHhcContents(*sitemap) : std::vector<ContentsEntry>();
}

}  // namespace

HelpWindow::HelpWindow(std::unique_ptr<ChmArchive> archive)
    : browser_(new HelpBrowser(std::move(archive), this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    const QString title = browser_->Archive().SystemInfo().title;
    setWindowTitle(title.isEmpty() ? QString::fromUtf8(kFallbackHelpTitle) : title);
    AddContentsPane();
    AddNavigationBar();
    resize(kInitialWidth, kInitialHeight);
    // Escape and Ctrl+W close it, as they close a desktop's help and document windows.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &QWidget::close);
    }
    // Comes last so that the pane and the arrows are already connected when the first page loads.
    browser_->ShowDefaultTopic();
}

void HelpWindow::AddContentsPane() {
    const std::vector<ContentsEntry> entries = ReadContents(browser_->Archive());
    if (entries.empty()) {
        // contents_ stays nullptr on this path.
        setCentralWidget(browser_);
        return;
    }
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    contents_ = new HelpContentsView(entries, splitter);
    splitter->addWidget(contents_);
    splitter->addWidget(browser_);
    // Only the page view, at index 1, has a stretch factor, so it takes the room when the window
    // grows. The panes start at 250 and 550 pixels.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({kContentsWidth, kInitialWidth - kContentsWidth});
    setCentralWidget(splitter);
    connect(contents_, &HelpContentsView::TopicChosen, browser_, &HelpBrowser::ShowTopic);
    // This does not loop back into ShowTopic: MarkPage changes the current item, while TopicChosen
    // is emitted only on a click or an activation.
    connect(browser_, &QTextBrowser::sourceChanged, contents_, &HelpContentsView::MarkPage);
}

void HelpWindow::AddNavigationBar() {
    QToolBar* bar = addToolBar(QStringLiteral("Navigation"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    QAction* back = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack),
                                   QStringLiteral("Précédent"), browser_, &QTextBrowser::backward);
    back->setShortcut(QKeySequence::Back);
    // There is no history yet; backwardAvailable enables the button later.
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
