/*
 * Shows one core's rows in an icons view or a details view, which take turns holding the same
 * model and selection. ShowFolderText starts a read and waits while the volume answers; rows that
 * miss that wait are picked up later by TakeLateRows. RowsChanging and RowsChanged bracket a
 * change of the core's rows and carry the model, selection and scroll position across it. A
 * re-list is held back while busy_ or late_ is set, so the paths that clear them end by calling
 * StartWantedRelist. User input goes the other way, from the views to the core, whose events leave
 * through Report.
 */
#include "platform/filelist/file_list_widget.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QStackedLayout>

#include "platform/controls.h"
#include "platform/filelist.h"
#include "platform/filelist/file_urls.h"
#include "platform/filelist/folder_reader.h"
#include "platform/filelist/post_back.h"
#include "platform/filelist/ui_alive.h"
#include "platform/filelist/view_modes.h"
#include "platform/qt/registry.h"
#include "platform/qt/text.h"

namespace platform::filelist {

// The members are built in the header's order, so core_ exists before the model and rows_ that are
// given it, and is destroyed after them.
FileListWidget::FileListWidget(int id, unsigned flags)
    : core_(id, kPosixFolderRules, *this),
      model_(core_),
      selection_(new QItemSelectionModel(&model_, this)),
      rows_(*selection_, core_),
      icons_(new IconsView(*this)),
      details_(new DetailsView(*this)),
      stack_(new QStackedLayout) {
    if ((flags & kBorderSunken) != 0) {
        setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    }
    stack_->setContentsMargins(0, 0, 0, 0);
    stack_->addWidget(icons_);
    stack_->addWidget(details_);
    auto* layout = new QVBoxLayout(this);
    // The margins keep the views inside the frame, so the frame style has to be set before
    // frameWidth() is read here.
    layout->setContentsMargins(frameWidth(), frameWidth(), frameWidth(), frameWidth());
    layout->addLayout(stack_);

    // Both objects are filtered because a scroll area gets key and focus events itself, while
    // mouse presses arrive at its viewport.
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(icons_), static_cast<QAbstractItemView*>(details_)}) {
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
    }
    details_->SetGridLines((flags & kGridLines) != 0);
    connect(details_->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { SortByColumn(column); });
    // Only widths the user drags are recorded here; settingColumns_ masks the resizes that the
    // list causes itself.
    connect(details_->header(), &QHeaderView::sectionResized, this,
            [this](int column, int, int width) {
                if (!settingColumns_ && column >= 0 && column < kColumnCount) {
                    columnWidths_[static_cast<std::size_t>(column)] = width;
                }
            });
    connect(&model_, &QAbstractItemModel::modelReset, this, [this] { ApplyColumnSettings(); });
    connect(&watcher_, &FolderWatcher::Changed, this, [this] { Relist(); });
    relistGap_.setSingleShot(true);
    connect(&relistGap_, &QTimer::timeout, this, [this] { StartWantedRelist(); });
    // mode_ starts at -1, so this call passes the same-mode check and gives the details view the
    // model.
    SetViewMode(kViewDetails);
}

// StopRelist waits for a comparison that is still reading the core's rows, so it has to run before
// the members are destroyed.
FileListWidget::~FileListWidget() {
    StopRelist(false);
    LeaveReading();
}

// Earlier work is ended first: a re-list compares against rows that are about to be replaced, and
// an older late reading must not deliver into the new folder.
void FileListWidget::ShowFolderText(const std::string& text) {
    const FolderText split = core_.Rules().split(text);
    StopRelist(false);
    LeaveReading();
    auto read = std::make_shared<FolderRead>();
    // The number tells readings apart when their reports arrive. If reading 3 is left and reading
    // 4 becomes the late one, the report for 3 finds id 4 and is dropped.
    read->id = ++readCount_;
    read->folder = split.folder;
    read->pattern = NamePattern(split.pattern);
    read->order = core_.Order();
    // Watched before it is read: whatever changes while it is read is read again afterwards.
    read->watch = watcher_.BeginWatch(split.folder);
    // The report is posted for a reading that finished in time too; TakeLateRows then finds no
    // late reading and returns. The QPointer covers a list deleted before the report arrives.
    StartFolderRead(read, [id = read->id, list = QPointer<FileListWidget>(this)] {
        PostBack(list, [id](FileListWidget& shown) { shown.TakeLateRows(id); });
    });
    // The windows keep repainting during the wait, and a folder change may be noticed then. busy_
    // makes StartWantedRelist hold the re-list back until the rows are in place.
    busy_ = true;
    const bool finished = WaitWhileAnswered(*read);
    busy_ = false;
    if (finished) {
        const std::lock_guard lock(read->mutex);
        watcher_.EndWatch(read->watched);
        core_.ShowFolder(split, std::move(read->rows));
    } else {
        // Shown as a folder that cannot be read until its volume answers.
        late_ = std::move(read);
        // The drive list has no parent, so it starts empty, while a folder gets its ".." row as a
        // way out.
        core_.ShowFolder(split,
                         split.folder.empty() ? std::vector<Row>{} : std::vector<Row>{ParentRow()});
    }
    StartWantedRelist();
}

void FileListWidget::TakeLateRows(unsigned id) {
    if (!late_ || late_->id != id) {
        return;  // shown in time, or left for another folder
    }
    // Moving the pointer out clears late_, so the StartWantedRelist at the end no longer counts
    // this reading as outstanding.
    const std::shared_ptr<FolderRead> read = std::move(late_);
    std::vector<Row> rows;
    {
        const std::lock_guard lock(read->mutex);
        watcher_.EndWatch(read->watched);
        rows = std::move(read->rows);
    }
    // The user may have sorted the ".." row meanwhile.
    const SortOrder order = core_.Order();
    // The worker sorted the rows by the order in force when the read began. They are sorted again
    // only if the column or direction differs now, since the core is handed rows already in order.
    if (order.column != read->order.column || order.descending != read->order.descending) {
        RunKeepingUiAlive([&] {
            const std::atomic<bool> never{false};
            SortRows(rows, order, never);
        });
    }
    const FolderText shown = core_.Shown();
    core_.ShowFolder(shown, std::move(rows));
    // The program was already shown the folder with its ".." row alone, so it is told that the
    // contents have changed.
    core_.Post(ControlEventType::Change);
    StartWantedRelist();
}

// Only asks the worker to stop and drops the list's hold on the reading. It does not wait, because
// a volume that no longer answers could hold the user-interface thread.
void FileListWidget::LeaveReading() {
    if (late_) {
        late_->stop.store(true);
        late_.reset();
    }
}

// Runs before the core's rows change and has to be paired with RowsChanged, which ends the model
// change begun here and clears settingColumns_.
void FileListWidget::RowsChanging(RowsChange change) {
    settingColumns_ = true;
    if (change != RowsChange::NewFolder) {
        const QAbstractItemView* view = CurrentView();
        scroll_ = {view->horizontalScrollBar()->value(), view->verticalScrollBar()->value()};
    }
    // A reorder lets persistent indexes follow their rows, while a reset invalidates them.
    if (change == RowsChange::Reordered) {
        model_.BeginReorder();
    } else {
        model_.BeginReset();
    }
}

void FileListWidget::RowsChanged(RowsChange change) {
    if (change == RowsChange::Reordered) {
        model_.EndReorder(core_.ShownRowsNow());
    } else {
        model_.EndReset();
    }
    // A reset empties the selection model, so the selection is brought up to date from the core
    // before the view is scrolled.
    rows_.PushNow();
    QAbstractItemView* view = CurrentView();
    if (change == RowsChange::NewFolder) {
        view->scrollToTop();
    } else {
        // The scroll range is only known once the new rows are laid out.
        if (mode_ == kViewDetails) {
            details_->LayOutNow();
        } else {
            icons_->LayOutNow();
        }
        view->horizontalScrollBar()->setValue(scroll_.x());
        view->verticalScrollBar()->setValue(scroll_.y());
    }
    settingColumns_ = false;
}

// The optional holds at most one Quiet, so calls do not nest: a single SetQuiet(false) ends it
// however often true was passed.
void FileListWidget::SetQuiet(bool quiet) {
    if (quiet) {
        viewsQuiet_.emplace(core_);
    } else {
        viewsQuiet_.reset();
    }
}

// Moves the model to the given view and leaves the other without it. Calling it for the view that
// already has the model changes nothing there.
void FileListWidget::ShowView(QAbstractItemView* view) {
    QAbstractItemView* hidden = view == details_ ? static_cast<QAbstractItemView*>(icons_)
                                                 : static_cast<QAbstractItemView*>(details_);
    if (hidden->model() == &model_) {
        // The view falls back on an empty model, with a selection of its own.
        hidden->setModel(nullptr);
    }
    if (view->model() == &model_) {
        return;
    }
    // setModel gives the view a new selection model and setSelectionModel replaces that with the
    // shared one, but Qt deletes neither predecessor. Both are deleted here, and selection_ is
    // spared because it belongs to the list.
    QItemSelectionModel* placeholder = view->selectionModel();
    view->setModel(&model_);
    QItemSelectionModel* made = view->selectionModel();
    view->setSelectionModel(selection_);
    delete made;
    if (placeholder != nullptr && placeholder != selection_) {
        delete placeholder;
    }
    if (view == details_) {
        // The header builds its sections anew for the model, so the stored widths and sort arrow
        // are put back.
        ApplyColumnSettings();
    }
}

void FileListWidget::SetViewMode(int mode) {
    if (mode < kViewLargeIcons || mode > kViewDetails || mode == mode_) {
        return;
    }
    // Set before ShowView, because CurrentView picks the view from mode_.
    mode_ = mode;
    rows_.PushNow();
    ShowView(CurrentView());
    if (mode == kViewDetails) {
        stack_->setCurrentWidget(details_);
    } else {
        ConfigureIconsView(*icons_, mode);
        // Setting the icons' movement also switches dragging and dropping; ours come back.
        icons_->setDragEnabled(true);
        icons_->viewport()->setAcceptDrops(dropEnabled_);
        stack_->setCurrentWidget(icons_);
    }
    // With no focus row the index for -1 is invalid, and the new view is not scrolled.
    if (const QModelIndex current = model_.index(core_.FocusRow(), 0); current.isValid()) {
        CurrentView()->scrollTo(current);
    }
}

QAbstractItemView* FileListWidget::CurrentView() const {
    return mode_ == kViewDetails ? static_cast<QAbstractItemView*>(details_)
                                 : static_cast<QAbstractItemView*>(icons_);
}

void FileListWidget::SetColumnWidth(int column, int width) {
    if (column < 0 || column >= kColumnCount || width < 0) {
        return;
    }
    // Stored as well as applied: while icons are shown the details header has no sections to
    // resize, and the width takes effect when that view gets the model again.
    columnWidths_[static_cast<std::size_t>(column)] = width;
    details_->header()->resizeSection(column, width);
}

int FileListWidget::ColumnWidth(int column) const {
    if (column < 0 || column >= kColumnCount) {
        return 0;
    }
    return columnWidths_[static_cast<std::size_t>(column)];
}

bool FileListWidget::HasGridLines() const {
    return details_->HasGridLines();
}

// The previous flag is restored rather than cleared, because a model reset calls this between
// RowsChanging and RowsChanged, where resizes must stay masked until the end.
void FileListWidget::ApplyColumnSettings() {
    // A model reset gives the header fresh sections; the list's widths and order stay.
    const bool wasSetting = settingColumns_;
    settingColumns_ = true;
    for (int column = 0; column < kColumnCount; ++column) {
        details_->header()->resizeSection(column, columnWidths_[static_cast<std::size_t>(column)]);
    }
    const SortOrder order = core_.Order();
    details_->header()->setSortIndicator(
        order.column, order.descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    settingColumns_ = wasSetting;
}

void FileListWidget::SortByColumn(int column) {
    if (column < 0 || column >= kColumnCount) {
        return;
    }
    const SortOrder order = core_.OrderForColumn(column);
    // A re-list compares new rows with the core's present ones, which are about to be reordered.
    // It is stopped but stays wanted, and the last line asks for it again.
    StopRelist(true);
    rows_.PushNow();
    std::vector<std::uint32_t> indices;
    busy_ = true;
    // The sort yields only a list of indices and leaves the core's rows alone; ApplyOrder makes
    // the change once the sort is complete.
    RunKeepingUiAlive([&] {
        const std::atomic<bool> never{false};
        indices = SortedIndices(core_.AllRows(), order, never);
    });
    busy_ = false;
    core_.ApplyOrder(order, indices);
    details_->header()->setSortIndicator(
        column, order.descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    StartWantedRelist();
}

void FileListWidget::EnableDrop() {
    // Remembered because SetViewMode has to restore the icons viewport's setting, and AcceptsDrop
    // checks it.
    dropEnabled_ = true;
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(icons_), static_cast<QAbstractItemView*>(details_)}) {
        view->setAcceptDrops(true);
        view->viewport()->setAcceptDrops(true);
    }
}

// Brings selection and focus up to date ahead of the view's own handling, then passes the event on
// without consuming it.
bool FileListWidget::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // The user acts on what the program selected, even before the views were told.
            rows_.PushNow();
            break;
        // Before the view's own handling, which gives a view without a current row one.
        case QEvent::FocusIn:
            rows_.Unpark();
            break;
        case QEvent::FocusOut:
            // Without keyboard focus the views show no current row, though the core still keeps
            // its focus row.
            rows_.Park();
            break;
        default:
            break;
    }
    return QFrame::eventFilter(watched, event);
}

void FileListWidget::showEvent(QShowEvent* event) {
    ForwardAccessibleName();
    QFrame::showEvent(event);
}

void FileListWidget::ForwardAccessibleName() {
    // The toolkit tells a widget nothing when its accessible name is set, so the name is
    // copied to the views whenever the list is used or shown.
    if (icons_->accessibleName() != accessibleName()) {
        icons_->setAccessibleName(accessibleName());
        details_->setAccessibleName(accessibleName());
    }
}

// The window number is filled in here, just before the event is queued.
void FileListWidget::Report(Event report) {
    report.window = detail::WindowNumberOf(this);
    PostEvent(report);
}

void FileListWidget::Activated(const QModelIndex& index) {
    core_.Activate(index.row());
}

void FileListWidget::RightPressed(const QModelIndex& index) {
    // As in the shell: a right click on a row outside the selection selects that row alone,
    // on a selected row keeps the selection, and on no row clears it.
    rows_.PushNow();
    // A press on empty space clears the selection but leaves the focus row where it was.
    if (!index.isValid()) {
        selection_->clearSelection();
        return;
    }
    const QModelIndex row = model_.index(index.row(), 0);
    if (!core_.IsSelected(index.row())) {
        selection_->select(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    rows_.SetFocusNow(index.row());
}

void FileListWidget::LeftClicked() {
    core_.Post(ControlEventType::LeftClick);
}
void FileListWidget::RightClicked() {
    core_.Post(ControlEventType::RightClick);
}
void FileListWidget::RightDoubleClicked() {
    core_.Post(ControlEventType::RightDoubleClick);
}
void FileListWidget::DragStarted() {
    core_.Post(ControlEventType::DragStart);
}

bool FileListWidget::AcceptsDrop(const QMimeData* data) const {
    return dropEnabled_ && !LocalFilePaths(data).empty();
}

void FileListWidget::Dropped(const QMimeData* data) {
    core_.PostDrop(LocalFilePaths(data));
}

// Looking a list up also refreshes its views' accessible name. An id of another kind of control
// fails the cast and gives nullptr.
FileListWidget* FileListOf(int id) {
    auto* list = qobject_cast<FileListWidget*>(detail::ControlWidget(id));
    if (list != nullptr) {
        list->ForwardAccessibleName();
    }
    return list;
}

}  // namespace platform::filelist
