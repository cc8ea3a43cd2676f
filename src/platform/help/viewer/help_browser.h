// The page view of the help viewer: shows the pages of one compiled help file, loads their
// pictures and style sheets from it, follows links inside it and hands the others to the
// desktop.
#pragma once

#include <QTextBrowser>
#include <QUrl>
#include <memory>

#include "platform/help/viewer/chm_archive.h"

namespace platform::help {

// Pages are addressed as chm:/<path inside the file>, so relative links resolve as on disk.
inline constexpr char kChmScheme[] = "chm";

class HelpBrowser : public QTextBrowser {
    Q_OBJECT

public:
    HelpBrowser(std::unique_ptr<ChmArchive> archive, QWidget* parent = nullptr);

    const ChmArchive& Archive() const { return *archive_; }
    QUrl DefaultTopicUrl() const;
    void ShowDefaultTopic();
    // Shows `topic` unless it is shown already, so that the history holds no repeats.
    void ShowTopic(const QUrl& topic);

    QVariant loadResource(int type, const QUrl& name) override;

private:
    void FollowLink(const QUrl& link);

    std::unique_ptr<ChmArchive> archive_;
};

// Links the viewer hands to the desktop's browser or mail program instead of following.
bool IsOutsideLink(const QUrl& url);
// The address of a page of the file, given as the file names it ("pages/a.htm#part").
QUrl TopicUrl(const QString& local);

}  // namespace platform::help
