#include "application.h"
#include "help.h"
#include "report.h"
#include "welcome.h"
#include "windowset.h"

#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>

int main(int argc, char **argv)
{
    // Pixel art stays sharp on a high-density screen: whole scale factors only.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Round);
    wg::Application app(argc, argv);
    QGuiApplication::setQuitOnLastWindowClosed(
        false); // only the title window's close ends the game

    // Qt's own texts (OK, Cancel) in the system's language.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexts);

    // A failure that escapes start-up itself (a window that cannot be built
    // at all) is reported like any other; no window is shown then.
    wg::guarded([&] {
        wg::setApplicationTitle(QStringLiteral("Win Gruzon"));
        wg::setHelpFile(QStringLiteral(".\\Help\\Gruzbox.hlp"));
        wg::createWindows();
        // Centred on the screen the first time; later showings keep their place.
        FWellcome->adjustSize();
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        FWellcome->move(screen.center() - FWellcome->rect().center());
        FWellcome->show();
        app.exec();
    });
    wg::destroyWindows();
    return 0;
}
