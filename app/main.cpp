#include "application.h"
#include "datafiles.h"
#include "help.h"
#include "report.h"
#include "windowset.h"

#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <fontconfig/fontconfig.h>
#include <optional>
#include <thread>

int main(int argc, char **argv)
{
    // Fontconfig reads its configuration and font caches, some milliseconds,
    // on first use: the title window's first layout. Reading them while Qt
    // connects to the display takes that off the way to the title window; Qt
    // then finds fontconfig ready (it is safe to start from any thread).
    std::thread fontSetup(&FcInit);

    // Pixel art stays sharp on a high-density screen: whole scale factors only.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Round);
    wg::Application app(argc, argv);
    wg::Application::setDesktopEntry();
    // Only the title window's close ends the game.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    fontSetup.join();

    // A failure that escapes start-up itself (a window that cannot be built
    // at all) is reported like any other; no window is shown then.
    std::optional<wg::WindowSet> windows;
    wg::guarded([&] {
        wg::setApplicationTitle(QStringLiteral("Win Gruzon"));
        wg::setHelpFile(wg::datafiles::helpFile());
        windows.emplace();
        windows->showTitleWindow();
        // What the title window itself does without, once it is up: the
        // icon (set on it, too, at once) and Qt's own texts (OK, Cancel) in
        // the system's language, which only message boxes show.
        wg::Application::setGameIcon();
        QTranslator qtTexts;
        if (qtTexts.load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(&qtTexts);
        app.exec();
    });
    return 0;
}
