/*
 * Shows pages out of the archive the browser owns, under chm: addresses. ShowTopic sets the
 * source, the text browser then asks loadResource for the page and its pictures, and that reads
 * them from the archive. Clicks arrive at FollowLink, which keeps chm: links here and passes
 * outside ones to the desktop.
 */
#include "platform/help/viewer/help_browser.h"

#include <QDesktopServices>
#include <QImage>
#include <QTextDocument>

namespace platform::help {

namespace {

QUrl ChmRoot() {
    QUrl root;
    root.setScheme(QString::fromLatin1(kChmScheme));
    root.setPath(QStringLiteral("/"));
    return root;
}

}  // namespace

bool IsOutsideLink(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == u"http" || scheme == u"https" || scheme == u"mailto" || scheme == u"ftp";
}

HelpBrowser::HelpBrowser(std::unique_ptr<ChmArchive> archive, QWidget* parent)
    : QTextBrowser(parent), archive_(std::move(archive)) {
    // Every click comes to FollowLink, so that no outside address is ever loaded as a page.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &HelpBrowser::FollowLink);
}

// "pages/a.htm#part" becomes chm:/pages/a.htm#part.
QUrl TopicUrl(const QString& local) {
    return ChmRoot().resolved(QUrl(local));
}

QUrl HelpBrowser::DefaultTopicUrl() const {
    return TopicUrl(archive_->SystemInfo().defaultTopic);
}

void HelpBrowser::ShowDefaultTopic() {
    ShowTopic(DefaultTopicUrl());
}

void HelpBrowser::ShowTopic(const QUrl& topic) {
    if (topic != source()) {
        setSource(topic);
    }
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
    // Before the first page there is no source to resolve against, so the root stands in. Later,
    // "b.png" on chm:/pages/a.htm means chm:/pages/b.png.
    const QUrl base = source().isEmpty() ? ChmRoot() : source();
    const QUrl url = name.isRelative() ? base.resolved(name) : name;
    if (url.scheme() != QLatin1String(kChmScheme)) {
        return {};
    }
    // The path leaves out the fragment and is percent-decoded, so "a%20b.htm" looks up the object
    // "/a b.htm".
    const std::optional<QByteArray> data = archive_->Read(url.path(QUrl::FullyDecoded));
    if (!data) {
        return {};
    }
    if (type == QTextDocument::ImageResource) {
        QImage image = QImage::fromData(*data);
        return image.isNull() ? QVariant() : QVariant(image);
    }
    return *data;
}

void HelpBrowser::FollowLink(const QUrl& link) {
    // A bare "#part" resolves to the current page with that fragment.
    const QUrl url = link.isRelative() ? source().resolved(link) : link;
    if (url.scheme() == QLatin1String(kChmScheme)) {
        ShowTopic(url);
    } else if (IsOutsideLink(url)) {
        QDesktopServices::openUrl(url);
    }
}

}  // namespace platform::help
