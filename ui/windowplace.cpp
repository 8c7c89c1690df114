#include "windowplace.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <qguiapplication_platform.h>
#include <xcb/xcb.h>

namespace wg {

namespace {

// Qt's X11 window sets the initial state "iconic" in the window's hints
// when it is minimised and never clears it, so every later showing maps the
// window minimised, though Qt then counts it as normal. Cleared here before
// the window maps.
void clearIconicHint(QWidget *window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") ||
        !window->testAttribute(Qt::WA_WState_Created))
        return;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    const auto id = xcb_window_t(window->winId());
    // WM_HINTS: flags, input, initial state, then six fields kept as they are.
    constexpr uint32_t StateHint = 1u << 1;
    constexpr uint32_t NormalState = 1;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, 9),
        nullptr);
    if (!reply)
        return;
    if (reply->format == 32 && xcb_get_property_value_length(reply) >= int(3 * sizeof(uint32_t))) {
        const auto *values = static_cast<const uint32_t *>(xcb_get_property_value(reply));
        std::array<uint32_t, 9> hints{};
        const auto count = std::min<std::size_t>(hints.size(), reply->value_len);
        std::copy_n(values, count, hints.begin());
        if ((hints[0] & StateHint) && hints[2] != NormalState) {
            hints[2] = NormalState;
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_HINTS,
                                XCB_ATOM_WM_HINTS, 32, uint32_t(count), hints.data());
        }
    }
    free(reply);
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
        } else if (event->type() == QEvent::Hide && !event->spontaneous())
            m_lastPlace = m_window->pos(); // the frame's corner, as move() takes it
        return false;
    }

private:
    void place()
    {
        if (m_lastPlace) {
            m_window->move(*m_lastPlace);
            return;
        }
        if (m_window->testAttribute(Qt::WA_Moved))
            return;
        QScreen *screen = m_window->screen();
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (screen)
            m_window->move(screen->availableGeometry().center() - m_window->rect().center());
    }

    QWidget *m_window;
    std::optional<QPoint> m_lastPlace; // none until the window first hides
};

} // namespace

void setOwner(QWidget *window, QWidget *owner)
{
    window->winId(); // the native windows, whose link the window system sees
    QWindow *parent = nullptr;
    if (owner) {
        owner->winId();
        parent = owner->windowHandle();
    }
    window->windowHandle()->setTransientParent(parent);
}

void keepNormalIfFixed(QWidget *window)
{
    static constexpr Qt::WindowStates Grown = Qt::WindowMaximized | Qt::WindowFullScreen;
    if (!window->isWindow() || window->minimumSize() != window->maximumSize() ||
        !(window->windowState() & Grown))
        return;
    // Not from inside the state change the window system is still delivering.
    QMetaObject::invokeMethod(
        window, [window] { window->setWindowState(window->windowState() & ~Grown); },
        Qt::QueuedConnection);
}

void keepPlace(QWidget *window)
{
    if (QGuiApplication::platformName() == QLatin1String("wayland"))
        return;
    new PlaceKeeper(window);
}

} // namespace wg
