#include "platform/shell/linux/folder_content_counter.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>

namespace platform::shell {
namespace {

// Often enough for the window to look alive, rarely enough not to flood its queue.
constexpr qint64 kReportIntervalMs = 200;

}  // namespace

FolderContentCounter::FolderContentCounter(const QString& folder, QObject* receiver,
                                           std::function<void(const FolderTotals&)> report)
    : folder_(folder),
      receiver_(receiver),
      report_(std::move(report)),
      worker_([this] { Walk(); }) {}

FolderContentCounter::~FolderContentCounter() {
    stopping_.store(true);
    worker_.join();
}

void FolderContentCounter::Walk() {
    FolderTotals totals;
    QElapsedTimer sinceReport;
    sinceReport.start();
    // Links are not followed, so a link to a parent folder cannot make the walk endless.
    QDirIterator entries(folder_,
                         QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                         QDirIterator::Subdirectories);
    while (!stopping_.load() && entries.hasNext()) {
        entries.next();
        const QFileInfo entry = entries.fileInfo();
        if (entry.isSymLink()) {
            ++totals.files;
        } else if (entry.isDir()) {
            ++totals.folders;
        } else {
            ++totals.files;
            totals.bytes += entry.size();
        }
        if (sinceReport.elapsed() >= kReportIntervalMs) {
            Report(totals);
            sinceReport.restart();
        }
    }
    if (!stopping_.load()) {
        totals.finished = true;
        Report(totals);
    }
}

void FolderContentCounter::Report(const FolderTotals& totals) {
    // Queued to the receiver's thread; a call still waiting when the receiver is destroyed is
    // dropped with it.
    QMetaObject::invokeMethod(
        receiver_, [report = report_, totals] { report(totals); }, Qt::QueuedConnection);
}

}  // namespace platform::shell
