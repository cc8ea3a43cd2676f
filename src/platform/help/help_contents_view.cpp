/*
 * Shows a help file's table of contents as a tree and keeps it in step with the page on display.
 * The constructor turns the flat, depth-marked entries into nested items and stores each topic's
 * URL in its item. Choose reads that URL back to emit TopicChosen, and MarkPage searches for it to
 * select the matching item.
 */
#include "platform/help/help_contents_view.h"

#include <QTreeWidgetItemIterator>

#include "platform/help/help_browser.h"

namespace platform::help {

namespace {

constexpr int kTopicRole = Qt::UserRole;

}  // namespace

HelpContentsView::HelpContentsView(const std::vector<ContentsEntry>& entries, QWidget* parent)
    : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    std::vector<QTreeWidgetItem*> parents;
    for (const ContentsEntry& entry : entries) {
        // Capping the depth keeps resize from adding null parents. Depths 0, 1, 1, 3 put the last
        // entry under the third, as if its depth were 2.
        const std::size_t depth = std::min<std::size_t>(entry.depth, parents.size());
        parents.resize(depth);
        auto* item =
            parents.empty() ? new QTreeWidgetItem(this) : new QTreeWidgetItem(parents.back());
        item->setText(0, entry.name);
        // Long titles are cut at the pane's edge.
        item->setToolTip(0, entry.name);
        if (!entry.local.isEmpty()) {
            item->setData(0, kTopicRole, TopicUrl(entry.local));
        }
        parents.push_back(item);
    }
    expandAll();
    connect(this, &QTreeWidget::itemClicked, this, &HelpContentsView::Choose);
    connect(this, &QTreeWidget::itemActivated, this, &HelpContentsView::Choose);
}

void HelpContentsView::MarkPage(const QUrl& page) {
    QTreeWidgetItem* item = FindEntry(page);
    if (item == nullptr) {
        // An entry for the exact fragment wins; otherwise the page's own entry is marked.
        item = FindEntry(page.adjusted(QUrl::RemoveFragment));
    }
    if (item != nullptr) {
        setCurrentItem(item);
    } else {
        clearSelection();
    }
}

void HelpContentsView::Choose(QTreeWidgetItem* item) {
    const QUrl topic = item->data(0, kTopicRole).toUrl();
    // An item without a topic holds no data, which reads as an empty, invalid URL, so clicking a
    // mere heading emits nothing.
    if (topic.isValid()) {
        emit TopicChosen(topic);
    }
}

QTreeWidgetItem* HelpContentsView::FindEntry(const QUrl& topic) const {
    for (QTreeWidgetItemIterator it(const_cast<HelpContentsView*>(this)); *it; ++it) {
        if ((*it)->data(0, kTopicRole).toUrl() == topic) {
            return *it;
        }
    }
    return nullptr;
}

}  // namespace platform::help
