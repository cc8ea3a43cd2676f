// Re-reading the shown folder after it changed on disk, keeping what the user was looking at.
#include <QElapsedTimer>
#include <QScrollBar>
#include <unordered_map>

#include "platform/filelist.h"
#include "platform/filelist/file_list_widget.h"

namespace platform::filelist {

void FileListWidget::Relist() {
    QElapsedTimer cost;
    cost.start();
    std::vector<Row> rows = ReadRows();
    SortRows(rows, model_.Order());
    watcher_.SetRelistCost(cost.elapsed());
    const auto& shown = model_.Rows();
    const bool same = std::equal(rows.begin(), rows.end(), shown.begin(), shown.end(),
                                 [](const Row& a, const Row& b) {
                                     return a.kind == b.kind && a.size == b.size &&
                                            a.modified == b.modified && a.name == b.name;
                                 });
    if (same) {
        return;
    }
    const ViewState state = CaptureState();
    ShowRows(std::move(rows), true);
    quiet_ = true;
    RestoreState(state);
    quiet_ = false;
    Post(ControlEventType::FolderRefreshed);
}

FileListWidget::ViewState FileListWidget::CaptureState() const {
    ViewState state;
    const auto& rows = model_.Rows();
    for (int row : rows_.SelectedRows()) {
        state.selected.push_back(rows[static_cast<std::size_t>(row)].name);
    }
    if (const Row* current = model_.RowAt(rows_.Current())) {
        state.current = current->name;
    }
    const QAbstractItemView* view = CurrentView();
    state.scrollX = view->horizontalScrollBar()->value();
    state.scrollY = view->verticalScrollBar()->value();
    return state;
}

void FileListWidget::RestoreState(const ViewState& state) {
    const auto& rows = model_.Rows();
    std::unordered_map<std::string, int> rowOfName;
    rowOfName.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rowOfName.emplace(rows[i].name, static_cast<int>(i));
    }
    std::vector<int> selected;
    selected.reserve(state.selected.size());
    for (const std::string& name : state.selected) {
        if (auto it = rowOfName.find(name); it != rowOfName.end()) {
            selected.push_back(it->second);
        }
    }
    const auto current = rowOfName.find(state.current);
    rows_.Replace(selected, current == rowOfName.end() ? -1 : current->second);
    // The scroll range is only known once the new rows are laid out.
    if (mode_ == kViewDetails) {
        details_->LayOutNow();
    } else {
        icons_->LayOutNow();
    }
    CurrentView()->horizontalScrollBar()->setValue(state.scrollX);
    CurrentView()->verticalScrollBar()->setValue(state.scrollY);
}

}  // namespace platform::filelist
