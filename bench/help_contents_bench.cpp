// How long the help viewer takes to read a table of contents of 1, 2, 4 and 8 MiB, and to build
// its tree, for sitemaps shaped like real ones and for hostile ones (one name made of character
// references, nesting 100,000 deep, a sea of unclosed tags); beside Qt's own HTML reader
// (QTextDocument::setHtml, which the page view uses) reading the same text, once it takes more
// than a second, in a single run, and no more for larger sizes once it takes more than ten.
// Each doubling of the size should about double the time: the growth column says how far it
// does.
// Usage: help_contents_bench   (run with QT_QPA_PLATFORM=offscreen)
#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QTextDocument>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "platform/help/viewer/help_contents_view.h"
#include "platform/help/viewer/hhc_contents.h"

namespace {

constexpr int kRuns = 5;
constexpr double kSlowMs = 1000;
constexpr double kGiveUpMs = 10000;
constexpr qsizetype kMiB = 1 << 20;

QByteArray Entry(const QByteArray& name) {
    return R"(<LI> <OBJECT type="text/sitemap"><param name="Name" value=")" + name +
           R"("><param name="Local" value="pages/)" + name + R"(.html"></OBJECT>)" + "\r\n";
}

struct Shape {
    const char* name;
    std::function<QByteArray(qsizetype)> make;  // a sitemap of about the given size
};

QByteArray Filled(const QByteArray& head, const QByteArray& piece, const QByteArray& tail,
                  qsizetype size) {
    return head + piece.repeated(std::max<qsizetype>(1, size / piece.size())) + tail;
}

const std::vector<Shape> kShapes{
    {"entries", [](qsizetype size) { return Filled("<UL>", Entry("Rubrique"), "</UL>", size); }},
    {"references in one name",
     [](qsizetype size) {
         return Filled(R"(<OBJECT type="text/sitemap"><param name="Name" value=")", "&#233;",
                       R"("></OBJECT>)", size);
     }},
    {"deep nesting",
     [](qsizetype size) {
         const QByteArray level = "<UL>" + Entry("Niveau");
         const qsizetype levels = size / (level.size() + 5);
         return level.repeated(levels) + QByteArray("</UL>").repeated(levels);
     }},
    {"unclosed tags", [](qsizetype size) { return Filled("", "<param name=\"x ", "", size); }},
};

// The median of kRuns runs, or the first run alone when that is slow already.
template <typename Work>
double MedianMs(Work work) {
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1e6);
        if (times.front() > kSlowMs) {
            return times.front();
        }
    }
    std::sort(times.begin(), times.end());
    return times[kRuns / 2];
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    std::printf("%-24s %5s %10s %7s %10s %9s %12s %7s\n", "sitemap", "MiB", "read ms", "growth",
                "entries", "tree ms", "Qt HTML ms", "ratio");
    for (const Shape& shape : kShapes) {
        double previous = 0;
        bool qtGaveUp = false;
        for (qsizetype mib = 1; mib <= 8; mib *= 2) {
            const QByteArray sitemap = shape.make(mib * kMiB);
            std::vector<platform::help::ContentsEntry> entries;
            const double read =
                MedianMs([&] { entries = platform::help::ParseHhcContents(sitemap); });
            const double tree = MedianMs([&] { platform::help::HelpContentsView view(entries); });
            const QString html = QString::fromUtf8(sitemap);
            const double qt = qtGaveUp ? 0 : MedianMs([&] {
                QTextDocument document;
                document.setHtml(html);
            });
            qtGaveUp = qtGaveUp || qt > kGiveUpMs;
            const QByteArray growth =
                previous > 0 ? QByteArray::number(read / previous, 'f', 2) : QByteArray();
            const QByteArray qtText = qt > 0 ? QByteArray::number(qt, 'f', 1) : "-";
            const QByteArray ratio = qt > 0 ? QByteArray::number(read / qt, 'f', 3) : "-";
            std::printf("%-24s %5lld %10.1f %7s %10zu %9.1f %12s %7s\n", shape.name,
                        static_cast<long long>(mib), read, growth.constData(), entries.size(), tree,
                        qtText.constData(), ratio.constData());
            std::fflush(stdout);
            previous = read;
        }
    }
    return 0;
}
