#include "application.h"

#include "hidewait.h"
#include "report.h"
#include "windowplace.h"

#include <QIcon>
#include <QWidget>

namespace wg {

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    handActivationToModalWindows();
    waitForFramesBeforeHiding();
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    bool handled = false;
    guarded([&] { handled = QApplication::notify(receiver, event); });
    if (event->type() == QEvent::WindowStateChange && receiver->isWidgetType())
        keepNormalIfFixed(static_cast<QWidget *>(receiver));
    return handled;
}

void Application::setGameIdentity()
{
    // Up to 64 pixels: what title bars and task bars draw. Every size goes
    // over the display connection with each window, and the two larger ones
    // would quadruple it; launchers and switchers that want them take the
    // installed desktop entry's icon.
    QIcon icon;
    for (const int size : {16, 32, 48, 64})
        icon.addFile(QStringLiteral(":/icons/wingruzon-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
    QGuiApplication::setDesktopFileName(QStringLiteral(WG_APP_ID));
}

} // namespace wg
