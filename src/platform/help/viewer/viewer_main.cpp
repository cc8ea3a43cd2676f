// The help viewer: one compiled help file in a window of its own process, so that no fault in
// reading a damaged file reaches the explorer and the file operations it may be running.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTimer>
#include <QTranslator>
#include <csignal>
#include <cstdio>
#include <memory>

#include "platform/help/viewer/chm_archive.h"
#include "platform/help/viewer/explorer_channel.h"
#include "platform/help/viewer/help_window.h"
#include "platform/help/viewer/viewer_arguments.h"
#include "platform/help/viewer/viewer_protocol.h"
#include "platform/help/viewer/window_placement.h"

namespace {

using namespace platform::help;

// The page view's own menu ("Copier", "Tout sélectionner") in French, like the explorer's.
void LoadFrenchTexts(QApplication& application) {
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    auto* translator = new QTranslator(&application);
    if (translator->load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // A write to an explorer that has gone fails instead of ending the viewer.
    std::signal(SIGPIPE, SIG_IGN);
    const std::optional<ViewerArguments> arguments =
        ParseViewerArguments(std::vector<std::string>(argv + 1, argv + argc));
    if (!arguments) {
        std::fprintf(stderr, "usage: %s [%s N] [%s X,Y,WIDTH,HEIGHT] %s FILE\n", kViewerProgram,
                     kChannelOption, kOverOption, kEndOfOptions);
        return kViewerUsage;
    }
    // The toolkit reads options of its own from the command line; the file name, whatever it
    // is, must never be taken for one.
    int toolkitArgc = 1;
    QApplication application(toolkitArgc, argv);
    QCoreApplication::setApplicationName(QString::fromUtf8(kFallbackHelpTitle));
    LoadFrenchTexts(application);

    std::unique_ptr<ChmArchive> archive = ChmArchive::Open(arguments->helpFile);
    if (!archive) {
        return kViewerFailed;
    }
    // Closing the window deletes it and ends the loop; ending for another reason leaves it.
    QPointer<HelpWindow> window = new HelpWindow(std::move(archive));
    PlaceWindow(*window, arguments->over);
    window->show();
    window->raise();
    window->activateWindow();

    std::unique_ptr<ExplorerChannel> channel;
    if (arguments->channel >= 0) {
        channel = std::make_unique<ExplorerChannel>(arguments->channel, window);
        QObject::connect(channel.get(), &ExplorerChannel::ExplorerGone, &application,
                         &QCoreApplication::quit);
        // Once the loop runs, the window's showing has been handed to the windowing system.
        QTimer::singleShot(0, channel.get(), &ExplorerChannel::ReportShown);
    }
    const int status = application.exec();
    channel.reset();
    delete window.data();
    return status;
}
