#include "application.h"
#include "audio.h"
#include "datafiles.h"
#include "help.h"
#include "report.h"
#include "windowset.h"
#include "windowsystem.h"

#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <optional>

int main(int argc, char **argv)
{
    // X11 through XWayland where the compositor would leave the title bars
    // to Qt; decided before the application object takes its platform.
    wg::chooseWindowSystem();
    // Pixel art stays sharp on a high-density screen: whole scale factors only.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Round);
    wg::Application app(argc, argv);
    wg::Application::setGameIdentity();
    // Qt's own texts (OK, Cancel) in the system's language.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexts);
    // Only the title window's close ends the game.
    QGuiApplication::setQuitOnLastWindowClosed(false);

    // Made before the windows, whose players use it, and ended after them:
    // the tunes are closed first, then the device.
    wg::AudioSystem audio(QDir(QCoreApplication::applicationDirPath())
                              .filePath(QStringLiteral(WG_AUDIO_MODULE_NAME)));
    // A failure that escapes start-up itself (a window that cannot be built
    // at all) is reported like any other; no window is shown then.
    std::optional<wg::WindowSet> windows;
    wg::guarded([&] {
        wg::setApplicationTitle(QStringLiteral("Win Gruzon"));
        wg::setHelpFile(wg::datafiles::helpFile());
        windows.emplace(audio);
        windows->showTitleWindow();
        app.exec();
    });
    return 0;
}
