#include "platform/help/viewer/help_contents_view.h"

#include <algorithm>

#include "platform/help/viewer/help_browser.h"

namespace platform::help {

namespace {

constexpr int kTopicRole = Qt::UserRole;

}  // namespace

HelpContentsView::HelpContentsView(const std::vector<ContentsEntry>& entries, QWidget* parent)
    : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    // The items are built apart from the view and handed over at once, so the view lays them
    // out in one pass; their depth is bounded by the entries', so nothing that walks the tree
    // recursively (layout, destruction) goes deep.
    QList<QTreeWidgetItem*> topLevel;
    std::vector<QTreeWidgetItem*> parents;
    for (const ContentsEntry& entry : entries) {
        const std::size_t depth = std::min<std::size_t>(entry.depth, parents.size());
        parents.resize(depth);
        auto* item = new QTreeWidgetItem;
        if (parents.empty()) {
            topLevel.append(item);
        } else {
            parents.back()->addChild(item);
        }
        item->setText(0, entry.name);
        // Long titles are cut at the pane's edge.
        item->setToolTip(0, entry.name);
        if (!entry.local.isEmpty()) {
            const QUrl topic = TopicUrl(entry.local);
            item->setData(0, kTopicRole, topic);
            if (!entryOfTopic_.contains(topic)) {
                entryOfTopic_.insert(topic, item);
            }
        }
        parents.push_back(item);
    }
    addTopLevelItems(topLevel);
    ExpandEveryLevel();
    connect(this, &QTreeWidget::itemClicked, this, &HelpContentsView::Choose);
    connect(this, &QTreeWidget::itemActivated, this, &HelpContentsView::Choose);
}

// Opens every entry that has others under it, walking the tree with a list of its own rather
// than by recursion. Before the view's first layout each opening is only noted, and the layout
// then runs once.
void HelpContentsView::ExpandEveryLevel() {
    std::vector<QModelIndex> parentsToOpen{QModelIndex()};
    while (!parentsToOpen.empty()) {
        const QModelIndex parent = parentsToOpen.back();
        parentsToOpen.pop_back();
        const int rows = model()->rowCount(parent);
        for (int row = 0; row < rows; ++row) {
            const QModelIndex child = model()->index(row, 0, parent);
            if (model()->hasChildren(child)) {
                setExpanded(child, true);
                parentsToOpen.push_back(child);
            }
        }
    }
}

void HelpContentsView::MarkPage(const QUrl& page) {
    QTreeWidgetItem* item = entryOfTopic_.value(page);
    if (item == nullptr) {
        item = entryOfTopic_.value(page.adjusted(QUrl::RemoveFragment));
    }
    if (item != nullptr) {
        setCurrentItem(item);
    } else {
        clearSelection();
    }
}

void HelpContentsView::Choose(QTreeWidgetItem* item) {
    const QUrl topic = item->data(0, kTopicRole).toUrl();
    if (topic.isValid()) {
        emit TopicChosen(topic);
    }
}

}  // namespace platform::help
