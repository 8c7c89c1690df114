#include "desktopquirks.h"

#include "showhook.h"
#include "windowframes.h"
#include "windowmanager.h"
#include "x11.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace wg {

std::optional<QMargins> westonDrawnFrame(const QWidget *window)
{
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    if (frame == client)
        return std::nullopt;
    const auto drawn = [](int margin) { return std::max(0, margin - WestonShadowMargin); };
    return QMargins(drawn(client.left() - frame.left()), drawn(client.top() - frame.top()),
                    drawn(frame.right() - client.right()), drawn(frame.bottom() - client.bottom()));
}

namespace {

// weston's X window manager takes no place from the program: it answers a
// configure request by putting the window back inside its frame, reads no
// position from the size hints and tells no frame extents. It maps a window
// at the position last reported to it for that window (a ConfigureNotify,
// its creation at first): the corner of the frame it draws goes there. Its
// frame window holds a margin of its theme's fixed width for the shadow
// around that drawn frame.
//
// So the places of the program's windows are given to it thus:
// - as a window shows, its frame's corner is reported to the window manager
//   just before it maps. For a window not yet framed, the window manager's
//   answers to Qt's configure requests, which report a place of their own,
//   are awaited first; the window is then override-redirect until it maps,
//   so that Qt's further requests reach the server straight;
// - weston 10's window manager reports the place of a window it frames
//   relative to the frame, where the program expects the screen, and moves
//   the frame without a word to the window: Qt would keep a wrong place, and
//   open the title window's menu there. The frame is watched, and the place
//   on the server reported to the window after every move, as the window
//   manager should have.
class WestonPlacer : public QObject, public QAbstractNativeEventFilter {
public:
    static void arm(QWidget *window)
    {
        xcb_connection_t *connection = x11::connection();
        const xcb_window_t id = x11::windowOf(window);
        if (!connection || id == XCB_WINDOW_NONE)
            return;
        auto *placer = static_cast<WestonPlacer *>(
            window->findChild<QObject *>(QLatin1String(Name), Qt::FindDirectChildrenOnly));
        if (!placer)
            placer = new WestonPlacer(window);
        watchNativeWindow(placer, window, placer->m_nativeWindow);
        const QMargins frame = frameOnScreen(window).value_or(expectedFrame(window));
        placer->m_corner = window->geometry().topLeft() - QPoint(frame.left(), frame.top());
        placer->m_unframed = x11::parentOf(connection, id) == x11::rootWindow(connection);
        if (placer->m_unframed) {
            requestAnswered(connection, window);
            setOverrideRedirect(connection, id, true);
        }
    }

    ~WestonPlacer() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Move && m_window->isVisible())
            reportPlaceOnServer();
        else if (watched == m_window && event->type() == QEvent::Resize)
            keepFixedSize();
        else if (watched == m_nativeWindow && event->type() == QEvent::Show && m_corner)
            reportCorner();
        else if (watched == m_nativeWindow && event->type() == QEvent::Expose)
            watchFrame();
        return false;
    }

    bool nativeEventFilter(const QByteArray &, void *message, qintptr *) override
    {
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) == XCB_CONFIGURE_NOTIFY && m_frame != XCB_WINDOW_NONE &&
            reinterpret_cast<const xcb_configure_notify_event_t *>(event)->window == m_frame &&
            m_window->isVisible())
            QMetaObject::invokeMethod(this, &WestonPlacer::reportPlaceOnServer,
                                      Qt::QueuedConnection);
        return false;
    }

private:
    static constexpr const char *Name = "westonPlacer";

    explicit WestonPlacer(QWidget *window) : QObject(window), m_window(window)
    {
        setObjectName(QLatin1String(Name));
        window->installEventFilter(this);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    // The window manager learns a window's size from a configure request
    // only, and answers every request for a window it has not framed by
    // putting the window at its shadow margin. One more request, and its
    // answer awaited (at most a fifth of a second): every answer to Qt's
    // earlier requests has come before it.
    static void requestAnswered(xcb_connection_t *connection, const QWidget *window)
    {
        const xcb_window_t id = x11::windowOf(window);
        const QRect answered(QPoint(WestonShadowMargin, WestonShadowMargin), window->size());
        const std::array<uint32_t, 4> geometry{uint32_t(window->x()), uint32_t(window->y()),
                                               uint32_t(window->width()),
                                               uint32_t(window->height())};
        xcb_configure_window(connection, id,
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                                 XCB_CONFIG_WINDOW_HEIGHT,
                             geometry.data());
        QElapsedTimer waited;
        waited.start();
        while (x11::geometryInParent(connection, id) != answered && waited.elapsed() < 200)
            QThread::msleep(2);
    }

    static void setOverrideRedirect(xcb_connection_t *connection, xcb_window_t id, bool on)
    {
        const uint32_t value = on ? 1 : 0;
        xcb_change_window_attributes(connection, id, XCB_CW_OVERRIDE_REDIRECT, &value);
    }

    void reportCorner()
    {
        if (xcb_connection_t *connection = x11::connection()) {
            const xcb_window_t id = x11::windowOf(m_window);
            if (m_unframed)
                setOverrideRedirect(connection, id, false);
            x11::sendConfigureNotify(connection, x11::rootWindow(connection),
                                     XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY |
                                         XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                                     id, *m_corner, m_window->size());
        }
        m_corner.reset();
    }

    // The frame around the window once it shows, whose moves are watched.
    void watchFrame()
    {
        xcb_connection_t *connection = x11::connection();
        if (!connection)
            return;
        const xcb_window_t parent = x11::parentOf(connection, x11::windowOf(m_window));
        if (parent == XCB_WINDOW_NONE || parent == x11::rootWindow(connection) || parent == m_frame)
            return;
        m_frame = parent;
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection, m_frame, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection);
        reportPlaceOnServer();
    }

    void reportPlaceOnServer()
    {
        xcb_connection_t *connection = x11::connection();
        if (!connection || !m_window->isVisible())
            return;
        const xcb_window_t id = x11::windowOf(m_window);
        const std::optional<QPoint> place = x11::cornerOnScreen(connection, id);
        if (!place || *place == m_window->geometry().topLeft())
            return;
        x11::sendConfigureNotify(connection, id, XCB_EVENT_MASK_STRUCTURE_NOTIFY, id, *place,
                                 m_window->size());
        xcb_flush(connection);
    }

    // weston's maximize (Super+Shift+M) sizes the window without a word of
    // its state: a window of fixed size asks for that size again.
    void keepFixedSize()
    {
        const QSize fixed = m_window->minimumSize();
        if (fixed == m_window->maximumSize() && m_window->size() != fixed)
            QMetaObject::invokeMethod(
                m_window, [window = m_window, fixed] { window->resize(fixed); },
                Qt::QueuedConnection);
    }

    QWidget *m_window;
    QPointer<QWindow> m_nativeWindow;
    xcb_window_t m_frame = XCB_WINDOW_NONE; // watched for moves
    std::optional<QPoint> m_corner;         // the frame's corner to report, until the window maps
    bool m_unframed = false;                // override-redirect until the window maps
};

} // namespace

void armWestonPlacer(QWidget *window)
{
    if (quirk::westonPlacesAtMap())
        WestonPlacer::arm(window);
}

} // namespace wg

namespace wg {

void mapModalAgain(QWidget *window)
{
    window->setAttribute(Qt::WA_DontShowOnScreen, true);
    window->setAttribute(Qt::WA_DontShowOnScreen, false);
    window->windowHandle()->show();
}

} // namespace wg
