#include "platform/filelist/folder_reader.h"

#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QHash>
#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "platform/filelist.h"
#include "platform/filelist/sort_run.h"
#include "platform/filelist/type_cache.h"
#include "platform/filelist/worker_team.h"
#include "platform/qt/text.h"

namespace platform::filelist {
namespace {

// Names are handed to the workers in batches of this many, as soon as they are read.
constexpr std::size_t kBatchNames = 1024;
// From this many rows on, what the reading took is freed aside.
constexpr std::size_t kRowsFreedAside = 20000;
// Progress is told every this many entries: often enough that even a slow disk shows some
// within a tenth of a second, seldom enough that the threads do not contend for it.
constexpr std::size_t kProgressStep = 16;

// Counts steps of one thread and tells the shared progress every kProgressStep of them.
class ProgressTeller {
public:
    explicit ProgressTeller(ReadProgress* progress) : progress_(progress) {}
    void Step() {
        if (progress_ != nullptr && ++steps_ % kProgressStep == 0) {
            progress_->steps.fetch_add(1, std::memory_order_relaxed);
        }
    }

private:
    ReadProgress* progress_;
    std::size_t steps_ = 0;
};

constexpr char kParentName[] = "..";

bool IsDotName(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Names as readdir gave them, packed one after the other with their terminating zeros.
struct Batch {
    std::string bytes;
    std::vector<std::uint32_t> starts;

    void Add(const char* name) {
        starts.push_back(static_cast<std::uint32_t>(bytes.size()));
        bytes.append(name, std::strlen(name) + 1);
    }
    const char* At(std::size_t i) const { return bytes.data() + starts[i]; }
};

// The batches of one folder: the reading thread adds them as it reads, workers take them as
// they come; a deque leaves every batch where it is while others are added.
class BatchQueue {
public:
    void Add(Batch batch) {
        {
            const std::lock_guard lock(mutex_);
            batches_.push_back(std::move(batch));
        }
        ready_.notify_one();
    }
    void Close() {
        {
            const std::lock_guard lock(mutex_);
            closed_ = true;
        }
        ready_.notify_all();
    }
    // Once every thread is done with the batches.
    std::deque<Batch> TakeAll() { return std::move(batches_); }
    // The next batch nobody took yet; nullptr once the queue is closed and all are taken.
    Batch* Take() {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return taken_ < batches_.size() || closed_; });
        return taken_ < batches_.size() ? &batches_[taken_++] : nullptr;
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Batch> batches_;
    std::size_t taken_ = 0;
    bool closed_ = false;
};

// A folder handle of the worker's own: threads that share one contend for it in the kernel on
// every stat. Opened through the folder already open, so every worker reads the same folder even
// if its path now names another.
class OwnHandle {
public:
    explicit OwnHandle(int folder)
        : fd_(openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
          folder_(fd_ >= 0 ? fd_ : folder) {}
    ~OwnHandle() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    OwnHandle(const OwnHandle&) = delete;
    OwnHandle& operator=(const OwnHandle&) = delete;
    int Get() const { return folder_; }

private:
    int fd_;
    int folder_;
};

// Follows links, so a link to a folder lists as a folder; a dangling link still shows, as
// the small file it is.
bool StatEntry(int folder, const char* name, struct stat& st) {
    return fstatat(folder, name, &st, 0) == 0 ||
           fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// Extensions seen by one worker, so that the shared cache is asked once per extension and
// worker.
class LocalTypes {
public:
    std::uint32_t IndexFor(const QString& name) {
        const QString extension = TypeCache::ExtensionOf(name);
        if (extension.isEmpty()) {
            return TypeCache::kPlainFile;
        }
        auto it = known_.constFind(extension);
        if (it == known_.constEnd()) {
            it = known_.insert(extension, TypeCache::Shared().IndexForExtension(extension));
        }
        return it.value();
    }

private:
    QHash<QString, std::uint32_t> known_;
};

// The rows of a batch's entries into the thread's own run. Their names stay in the batch.
void MakeRows(Batch& batch, int folder, LocalTypes& types, const NamePattern& pattern, SortRun& run,
              ProgressTeller& progress) {
    for (std::size_t i = 0; i < batch.starts.size(); ++i) {
        struct stat st;
        const char* name = batch.At(i);
        const bool known = StatEntry(folder, name, st);
        progress.Step();
        if (!known) {
            continue;
        }
        const bool isFolder = S_ISDIR(st.st_mode);
        // The pattern is matched against the name's own bytes, before any decoding.
        if (!isFolder && !pattern.Matches(name)) {
            continue;
        }
        const std::string_view bytes(name);
        // Types and the order go by the name as the user reads it.
        const QString shown = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
        Row row;
        row.modified = st.st_mtim.tv_sec;
        if (isFolder) {
            row.kind = RowKind::Folder;
            row.type = TypeCache::kFolder;
        } else {
            row.size = st.st_size;
            row.type = types.IndexFor(shown);
        }
        run.Add(row, bytes, shown);
    }
    run.EndBatch();
    batch.starts = {};
}

// Takes batches until none is left. The status of every entry is the kernel's work, which runs
// well side by side, and sorting what was read fills the time spent waiting for names.
void MakeRowsOfBatches(BatchQueue& queue, int folder, const NamePattern& pattern,
                       const std::atomic<bool>& stop, SortRun& run, ReadProgress* shared) {
    LocalTypes types;
    ProgressTeller progress(shared);
    while (Batch* batch = queue.Take()) {
        if (!stop.load(std::memory_order_relaxed)) {
            MakeRows(*batch, folder, types, pattern, run, progress);
        }
    }
}

// Reads the names and hands them out in batches as it goes, starting a worker per batch up to
// one per core; then takes batches itself. Each thread stats, keys and sorts into a run of its
// own, and the runs are merged at the end.
std::optional<std::vector<Row>> ReadEntries(DIR* listing, const NamePattern& pattern,
                                            SortOrder order, const std::atomic<bool>& stop,
                                            ReadProgress* shared) {
    const int folder = dirfd(listing);
    const std::size_t maxWorkers = std::max(1u, std::thread::hardware_concurrency()) - 1;
    // One run per thread, each made and written by its thread only.
    std::vector<std::optional<SortRun>> runs(maxWorkers + 1);
    BatchQueue queue;
    std::vector<std::thread> workers;
    Batch batch;
    ProgressTeller progress(shared);
    while (const dirent* entry = readdir(listing)) {
        progress.Step();
        if (IsDotName(entry->d_name)) {
            continue;
        }
        batch.Add(entry->d_name);
        if (batch.starts.size() == kBatchNames) {
            queue.Add(std::exchange(batch, Batch{}));
            if (workers.size() < maxWorkers) {
                workers.emplace_back([&, slot = &runs[workers.size() + 1]] {
                    const OwnHandle handle(folder);
                    MakeRowsOfBatches(queue, handle.Get(), pattern, stop, slot->emplace(order),
                                      shared);
                });
            }
            if (stop.load(std::memory_order_relaxed)) {
                break;
            }
        }
    }
    if (!batch.starts.empty()) {
        queue.Add(std::move(batch));
    }
    queue.Close();
    SortRun& own = runs[0].emplace(order);
    own.Add(ParentRow(), kParentName, QString::fromLatin1(kParentName));
    MakeRowsOfBatches(queue, folder, pattern, stop, own, shared);
    for (std::thread& worker : workers) {
        worker.join();
    }
    if (shared != nullptr) {
        shared->fileSystemDone.store(true);
    }
    if (stop.load()) {
        return std::nullopt;
    }
    std::vector<SortRun*> done;
    for (auto& run : runs) {
        if (run) {
            done.push_back(&*run);
        }
    }
    std::optional<TypeRanks> ranks;
    if (order.column == kColumnType) {
        ranks.emplace();
        for (const SortRun* run : done) {
            run->NoteTypes(*ranks);
        }
        ranks->Rank();
    }
    RunParts(static_cast<int>(done.size()), [&](int part) {
        done[static_cast<std::size_t>(part)]->Finish(ranks ? &*ranks : nullptr);
    });
    std::vector<Row> rows = MergeRuns(done, order);
    // What the reading took is given back, now that none of it is in use; for a large folder
    // on a thread of its own, since freeing a million names and keys takes a while.
    auto giveBack = [runs = std::move(runs), batches = queue.TakeAll()]() mutable {
        runs.clear();
        batches.clear();
        malloc_trim(0);
    };
    if (rows.size() >= kRowsFreedAside) {
        std::thread(std::move(giveBack)).detach();
    } else {
        giveBack();
    }
    return rows;
}

// A large folder's reading takes and frees a lot of memory on many threads. glibc raises the
// size below which it keeps freed memory to the largest block freed so far (here, tens of
// megabytes), and a thread's freed memory then stays with the process for good. Fixed limits
// give it back.
void GiveFreedMemoryBack() {
    static std::once_flag once;
    std::call_once(once, [] {
        constexpr int kLimit = 1 << 20;
        mallopt(M_MMAP_THRESHOLD, kLimit);
        mallopt(M_TRIM_THRESHOLD, kLimit);
    });
}

}  // namespace

Row ParentRow() {
    Row row;
    row.name = kParentName;
    row.kind = RowKind::Parent;
    row.type = TypeCache::kParent;
    return row;
}

std::optional<std::vector<Row>> ReadFolderRows(const std::string& folder,
                                               const NamePattern& pattern, SortOrder order,
                                               const std::atomic<bool>& stop,
                                               ReadProgress* progress) {
    GiveFreedMemoryBack();
    // A zero byte would cut the path short and list another folder.
    DIR* listing = folder.find('\0') == std::string::npos ? opendir(folder.c_str()) : nullptr;
    if (progress != nullptr) {
        progress->steps.fetch_add(1, std::memory_order_relaxed);
        progress->fileSystemDone.store(listing == nullptr);
    }
    if (listing == nullptr) {
        return std::vector<Row>{ParentRow()};
    }
    std::optional<std::vector<Row>> rows = ReadEntries(listing, pattern, order, stop, progress);
    closedir(listing);
    return rows;
}

std::vector<Row> DriveRows(SortOrder order) {
    std::vector<Row> rows;
    for (const std::string& root : platform::DriveRoots()) {
        Row row;
        row.name = root;
        row.kind = RowKind::Drive;
        row.type = TypeCache::kDrive;
        rows.push_back(std::move(row));
    }
    const std::atomic<bool> never{false};
    SortRows(rows, order, never);
    return rows;
}

}  // namespace platform::filelist
