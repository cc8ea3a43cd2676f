// The contents pane of the help viewer: the file's table of contents as a tree, following
// the page shown.
#pragma once

#include <QHash>
#include <QTreeWidget>
#include <QUrl>
#include <vector>

#include "platform/help/viewer/hhc_contents.h"

namespace platform::help {

class HelpContentsView : public QTreeWidget {
    Q_OBJECT

public:
    explicit HelpContentsView(const std::vector<ContentsEntry>& entries, QWidget* parent = nullptr);

    // Marks the entry of `page` (the one with its fragment first, else the page's own).
    void MarkPage(const QUrl& page);

signals:
    void TopicChosen(const QUrl& topic);

private:
    void ExpandEveryLevel();
    void Choose(QTreeWidgetItem* item);

    // The first entry of each page, in reading order.
    QHash<QUrl, QTreeWidgetItem*> entryOfTopic_;
};

}  // namespace platform::help
