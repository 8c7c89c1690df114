#include "windowplace.h"

#include "desktopquirks.h"
#include "showhook.h"
#include "windowframes.h"
#include "windowhints.h"
#include "windowmanager.h"
#include "windowrules.h"
#include "x11.h"

#include <QDebug>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <optional>

namespace wg {

namespace {

bool mayPlaceWindows()
{
    return QGuiApplication::platformName() != QLatin1String("wayland");
}

// The screen of `window`'s owner if it has one, else its own.
QScreen *screenOf(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    const QWindow *owner = handle ? handle->transientParent() : nullptr;
    QScreen *screen = owner ? owner->screen() : window->screen();
    return screen ? screen : QGuiApplication::primaryScreen();
}

// Where the client area of `window` stands when its `frame` is centred on
// the free area of its screen (less the panels' strips, _NET_WORKAREA on
// X11).
QPoint centredOnScreen(const QWidget *window, const QMargins &frame)
{
    QScreen *screen = screenOf(window);
    if (!screen)
        return window->geometry().topLeft();
    return rules::clientForCentredFrame(screen->availableGeometry(), window->size(), frame);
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

// How long a window that has mapped waits for its frame to be named: the
// poll ends as soon as it is. KWin 5.27 named it after more than 300 ms on a
// loaded machine (a sanitizer build among 15 tests at once), and a window
// settled without it stays off by the title bar.
constexpr int FramePoll = 10; // ms
constexpr int FramePolls = 200;

// What the window manager does with the corner asked for a window as it
// maps, learnt from the first window that mapped with a frame.
std::optional<rules::Placement> learntPlacement;

// Places a top-level window at every showing the program asks for, before
// it maps: centred (keepCentred()) or where it last was (keepPlace()). Once
// it has mapped, the place it landed at is read from the server: the first
// window teaches what the window manager does with a requested corner, and a
// window that landed elsewhere than wanted is moved there, once.
class Placer : public QObject {
public:
    enum class Rule { Centred, Kept };

    // Once per window: a second request is dropped.
    static void install(QWidget *window, Rule rule)
    {
        if (!window->findChild<QObject *>(QLatin1String(Name), Qt::FindDirectChildrenOnly))
            new Placer(window, rule);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_nativeWindow && event->type() == QEvent::Expose && m_asked)
            landed();
        if (watched != m_window)
            return false;
        // The show event comes before the window is mapped: a move here is
        // where it appears. Spontaneous shows and hides are the window
        // system's own (minimize, restore): nothing to place then.
        if (event->type() == QEvent::Show && !event->spontaneous()) {
            clearIconicHint(m_window);
            place();
            armWestonPlacer(m_window);
        } else if (event->type() == QEvent::Move && event->spontaneous() && m_landed &&
                   m_window->isVisible()) {
            // Moved by the window manager or the player.
            if (const std::optional<QPoint> onServer = placeOnServer())
                m_place = onServer;
        } else if (event->type() == QEvent::Hide && !event->spontaneous()) {
            // Qt's own idea of the place may still be the one before the
            // window manager's last move: the server's, else the one asked.
            if (!x11::connection())
                m_place = m_window->geometry().topLeft();
            m_asked.reset();
            m_landed = false;
        }
        return false;
    }

private:
    static constexpr const char *Name = "windowPlacer";

    Placer(QWidget *window, Rule rule) : QObject(window), m_window(window), m_rule(rule)
    {
        setObjectName(QLatin1String(Name));
        window->installEventFilter(this);
    }

    void place()
    {
        if (m_rule == Rule::Kept && !m_place && m_window->testAttribute(Qt::WA_Moved))
            m_place = m_window->geometry().topLeft(); // where the program put it
        m_centred = m_rule == Rule::Centred || !m_place;
        const QMargins frame = expectedFrame(m_window);
        const QPoint wanted = m_centred ? centredOnScreen(m_window, frame) : *m_place;
        const QPoint asked =
            learntPlacement ? rules::cornerToAsk(*learntPlacement, wanted, frame) : wanted;
        moveClientTo(m_window, asked);
        m_place = wanted;
        m_wanted = wanted;
        m_askedAt = asked;
        m_asked = asked;
        ++m_showings;
        watchNativeWindow(this, m_window, m_nativeWindow);
    }

    // Once per showing, as it is first exposed: mapped and framed. Its
    // place is read once the frame is named: KWin 5.27 names it only after
    // the window has mapped, and places the window then.
    void landed()
    {
        m_asked.reset();
        m_landed = true;
        if (!x11::connection() || quirk::westonPlacesAtMap())
            return;
        const QMargins frame = frameOnScreen(m_window).value_or(QMargins());
        if (!frame.isNull() || !awaitsFrame()) {
            settle(frame);
            return;
        }
        const int showing = m_showings;
        auto *poll = new QTimer(this);
        poll->setInterval(FramePoll);
        connect(poll, &QTimer::timeout, this, [this, poll, showing, tries = 0]() mutable {
            const QMargins frame = frameOnScreen(m_window).value_or(QMargins());
            if (showing == m_showings && m_window->isVisible() && frame.isNull() &&
                ++tries < FramePolls)
                return;
            poll->deleteLater();
            if (showing == m_showings && m_window->isVisible())
                settle(frame);
        });
        poll->start();
    }

    // A framed window under a window manager that has not named its frame yet.
    bool awaitsFrame() const
    {
        return windowManager().present && !(m_window->windowFlags() & Qt::FramelessWindowHint);
    }

    // Mapped, framed and placed: what the window manager did with the corner
    // asked is learnt from the first window, and the window is moved where
    // it was wanted (a centred one centred by the frame it has now), once,
    // unless it is there.
    void settle(const QMargins &frame)
    {
        const std::optional<QPoint> landedAt = placeOnServer();
        if (!landedAt)
            return;
        m_place = *landedAt;
        rememberFrame(frame);
        if (!learntPlacement)
            learntPlacement = rules::learntPlacement(m_askedAt, *landedAt, frame);
        const QPoint wanted = m_centred ? centredOnScreen(m_window, frame) : m_wanted;
        if (*landedAt == wanted)
            return;
        // A window on screen is moved by its client's corner: static
        // gravity, which every window manager measured honours for a
        // window it has mapped.
        moveClientTo(m_window, wanted);
        m_place = wanted;
    }

    std::optional<QPoint> placeOnServer() const
    {
        xcb_connection_t *connection = x11::connection();
        const xcb_window_t id = x11::windowOf(m_window);
        if (!connection || id == XCB_WINDOW_NONE)
            return std::nullopt;
        return x11::cornerOnScreen(connection, id);
    }

    QWidget *m_window;
    Rule m_rule;
    QPointer<QWindow> m_nativeWindow;
    // Where the client area is, or is to be: the one asked for, then the
    // one the server has. A kept window comes back there.
    std::optional<QPoint> m_place;
    std::optional<QPoint> m_asked; // asked for this showing, until the window has landed
    QPoint m_wanted;               // where this showing was wanted
    QPoint m_askedAt;              // the corner asked for it
    int m_showings = 0;            // counted, so that a late answer goes to its showing
    bool m_centred = false;        // this showing is centred
    bool m_landed = false;         // on screen, where the server's place is the one to keep
};

} // namespace

void keepCentred(QWidget *window)
{
    if (mayPlaceWindows())
        Placer::install(window, Placer::Rule::Centred);
}

void keepPlace(QWidget *window)
{
    if (mayPlaceWindows())
        Placer::install(window, Placer::Rule::Kept);
}

} // namespace wg
