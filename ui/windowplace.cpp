#include "windowplace.h"

#include "desktopquirks.h"
#include "showhook.h"
#include "windowframes.h"
#include "windowhints.h"
#include "windowrules.h"
#include "x11.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <optional>

namespace wg {

namespace {

bool mayPlaceWindows()
{
    return QGuiApplication::platformName() != QLatin1String("wayland");
}

// Where the client area of `window` stands when its frame is centred on the
// available area of its screen, its owner's if it has one.
QPoint centredOnScreen(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    const QWindow *owner = handle ? handle->transientParent() : nullptr;
    QScreen *screen = owner ? owner->screen() : window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return window->geometry().topLeft();
    return rules::clientForCentredFrame(screen->availableGeometry(), window->size(),
                                        expectedFrame(window));
}

// Puts the client area of `window` at `client` on the screen. move() takes
// the corner of the frame Qt knows around the window, and Qt's idea of it
// may be stale: none before the window is first on screen, and still none
// after a window manager that keeps the client in place as it frames it
// (mutter) has put a frame around it.
void moveClientTo(QWidget *window, QPoint client)
{
    window->move(client - (window->geometry().topLeft() - window->pos()));
}

class PlaceKeeper : public QObject {
public:
    explicit PlaceKeeper(QWidget *window) : QObject(window), m_window(window)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window)
            return false;
        // The show event comes before the window is mapped: a move here is
        // where it appears. Spontaneous shows and hides are the window
        // system's own (minimise, restore): nothing to place then.
        if (event->type() == QEvent::Show && !event->spontaneous()) {
            clearIconicHint(m_window);
            place();
            armWestonPlacer(m_window);
        } else if (event->type() == QEvent::Hide && !event->spontaneous())
            m_lastPlace = m_window->geometry().topLeft();
        return false;
    }

private:
    void place()
    {
        if (m_lastPlace) {
            moveClientTo(m_window, *m_lastPlace);
            return;
        }
        if (m_window->testAttribute(Qt::WA_Moved))
            return;
        moveClientTo(m_window, centredOnScreen(m_window));
    }

    QWidget *m_window;
    // The client area's corner when the window last hid: the frame comes
    // back around it as it was. None until the window first hides.
    std::optional<QPoint> m_lastPlace;
};

} // namespace

void keepCentred(QWidget *window)
{
    if (!mayPlaceWindows())
        return;
    ShowHook::install(window, "keptCentred", [window] {
        moveClientTo(window, centredOnScreen(window));
        armWestonPlacer(window);
    });
}

void keepPlace(QWidget *window)
{
    if (!mayPlaceWindows())
        return;
    new PlaceKeeper(window);
}

} // namespace wg
