#include "windowplace.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <optional>
#include <qguiapplication_platform.h>
#include <string_view>
#include <xcb/xcb.h>

namespace wg {

namespace {

bool mayPlaceWindows()
{
    return QGuiApplication::platformName() != QLatin1String("wayland");
}

xcb_connection_t *x11Connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The root window of the X screen.
xcb_window_t rootWindow(xcb_connection_t *connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

xcb_atom_t internAtom(xcb_connection_t *connection, std::string_view name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(name.size()), name.data()), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

// Reads the first N 32-bit words of the property `atom` (of its own type) of
// the X11 window of `window`, at least `least` of them, and writes them back
// when `edit` says it changed them. Nothing where the program is not on X11,
// the native window is not made yet, or the property is shorter.
template <std::size_t N, class Edit>
void editHints(QWidget *window, xcb_atom_t atom, std::size_t least, Edit edit)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection || atom == XCB_ATOM_NONE || !window->testAttribute(Qt::WA_WState_Created))
        return;
    const auto id = xcb_window_t(window->winId());
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, id, atom, atom, 0, N), nullptr);
    if (!reply)
        return;
    if (reply->format == 32 && reply->value_len >= least) {
        std::array<uint32_t, N> hints{};
        const auto count = std::min<std::size_t>(N, reply->value_len);
        std::copy_n(static_cast<const uint32_t *>(xcb_get_property_value(reply)), count,
                    hints.begin());
        if (edit(hints))
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom, atom, 32,
                                uint32_t(count), hints.data());
    }
    free(reply);
}

// Qt's X11 window sets the initial state "iconic" in the window's hints
// when it is minimised and never clears it, so every later showing maps the
// window minimised, though Qt then counts it as normal. Cleared here before
// the window maps.
void clearIconicHint(QWidget *window)
{
    // WM_HINTS: flags, input, initial state, then six fields kept as they are.
    constexpr uint32_t StateHint = 1u << 1;
    constexpr uint32_t NormalState = 1;
    editHints<9>(window, XCB_ATOM_WM_HINTS, 3, [](std::array<uint32_t, 9> &hints) {
        if (!(hints[0] & StateHint) || hints[2] == NormalState)
            return false;
        hints[2] = NormalState;
        return true;
    });
}

// Qt writes the Motif hints from the window flags, and a window without a
// minimise button gets hints that forbid minimising it too: mutter then
// refuses the program's own request («Свернуть»).
// The minimise function is allowed here, before the window maps; the
// decorations are left alone, so the frame still shows no minimise button.
void allowMinimizeFunction(QWidget *window)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return;
    static const xcb_atom_t motifHints = internAtom(connection, "_MOTIF_WM_HINTS");
    // flags, functions, decorations, input mode, status
    constexpr uint32_t FunctionsGiven = 1u << 0;
    constexpr uint32_t AllFunctions = 1u << 0;
    constexpr uint32_t MinimizeFunction = 1u << 3;
    editHints<5>(window, motifHints, 5, [](std::array<uint32_t, 5> &hints) {
        if (!(hints[0] & FunctionsGiven) || (hints[1] & (AllFunctions | MinimizeFunction)))
            return false;
        hints[1] |= MinimizeFunction;
        return true;
    });
}

// The value of the X11 property `atom` of `id` as text (its first 200 bytes);
// empty where there is none.
QByteArray textProperty(xcb_connection_t *connection, xcb_window_t id, xcb_atom_t atom)
{
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, id, atom, XCB_ATOM_ANY, 0, 50), nullptr);
    QByteArray text;
    if (reply && reply->format == 8)
        text = QByteArray(static_cast<const char *>(xcb_get_property_value(reply)),
                          xcb_get_property_value_length(reply));
    free(reply);
    return text;
}

// weston's X window manager takes no place from the program: it answers a
// configure request by putting the window back inside its frame, reads no
// position from the size hints and tells no frame extents. It maps a window
// at the position last reported to it for that window (a ConfigureNotify,
// its creation at first): the corner of the frame it draws goes there. Its
// frame window holds a margin of its theme's fixed width for the shadow
// around that drawn frame. True when the window manager of the screen is
// weston's.
bool placesAtReportedPosition(xcb_connection_t *connection)
{
    static const xcb_atom_t check = internAtom(connection, "_NET_SUPPORTING_WM_CHECK");
    static const xcb_atom_t name = internAtom(connection, "_NET_WM_NAME");
    const xcb_window_t root = rootWindow(connection);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
    xcb_window_t manager = XCB_WINDOW_NONE;
    if (reply && reply->format == 32 && reply->value_len == 1)
        manager = *static_cast<const xcb_window_t *>(xcb_get_property_value(reply));
    free(reply);
    return manager != XCB_WINDOW_NONE &&
           textProperty(connection, manager, name) == QByteArrayLiteral("Weston WM");
}

// Fixed by weston's theme: the margin its frame window keeps for the shadow,
// and the frame it draws (a border of 6 pixels, the title bar 27 high).
constexpr int WestonShadowMargin = 32;
constexpr QMargins WestonFrame(6, 27, 6, 6);

// The frame weston's window manager has drawn around `window`: Qt measures
// its whole frame window, the shadow's margin included. None before the
// window was first on screen.
std::optional<QMargins> drawnFrame(const QWidget *window)
{
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    if (frame == client)
        return std::nullopt;
    const auto drawn = [](int margin) { return std::max(0, margin - WestonShadowMargin); };
    return QMargins(drawn(client.left() - frame.left()), drawn(client.top() - frame.top()),
                    drawn(frame.right() - client.right()), drawn(frame.bottom() - client.bottom()));
}

// The frame the window manager has put around `window`, as it tells
// (_NET_FRAME_EXTENTS), or as weston's window manager has drawn it; none when
// it tells nothing. Read from the server: Qt's own idea of a frame may still
// be unset while the window is mapped.
std::optional<QMargins> frameExtents(xcb_connection_t *connection, const QWidget *window)
{
    if (!window->testAttribute(Qt::WA_WState_Created))
        return std::nullopt;
    static const xcb_atom_t extents = internAtom(connection, "_NET_FRAME_EXTENTS");
    if (extents == XCB_ATOM_NONE)
        return std::nullopt;
    xcb_get_property_reply_t *reply =
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, xcb_window_t(window->winId()),
                                                extents, XCB_ATOM_CARDINAL, 0, 4),
                               nullptr);
    std::optional<QMargins> found;
    if (reply && reply->format == 32 && reply->value_len == 4) {
        // left, right, top, bottom
        const auto *v = static_cast<const uint32_t *>(xcb_get_property_value(reply));
        found = QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
    }
    free(reply);
    if (!found && placesAtReportedPosition(connection))
        found = drawnFrame(window);
    return found;
}

// Whether the window manager names the frame of a window before it maps
// (_NET_REQUEST_FRAME_EXTENTS among the _NET_SUPPORTED of the root window).
bool framesNamedBeforeMap(xcb_connection_t *connection)
{
    static const xcb_atom_t supported = internAtom(connection, "_NET_SUPPORTED");
    static const xcb_atom_t request = internAtom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    if (supported == XCB_ATOM_NONE || request == XCB_ATOM_NONE)
        return false;
    const xcb_window_t root = rootWindow(connection);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, 1024),
        nullptr);
    bool found = false;
    if (reply && reply->format == 32) {
        const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        found = std::find(atoms, atoms + reply->value_len, request) != atoms + reply->value_len;
    }
    free(reply);
    return found;
}

// The frame the window manager will put around `window`, not yet mapped, as
// it says when asked (_NET_REQUEST_FRAME_EXTENTS); none where it does not
// answer within half a second. Measured: openbox answers within 10 ms,
// mutter 43 within 35 ms, on a loaded 2-core machine.
std::optional<QMargins> askedFrame(xcb_connection_t *connection, const QWidget *window)
{
    if (!window->testAttribute(Qt::WA_WState_Created) || !framesNamedBeforeMap(connection))
        return std::nullopt;
    static const xcb_atom_t request = internAtom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_window_t root = rootWindow(connection);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window->winId());
    message.type = request;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
    // The answer is a property of the window: asked until it is there.
    QElapsedTimer waited;
    waited.start();
    do {
        if (std::optional<QMargins> margins = frameExtents(connection, window))
            return margins;
        QThread::msleep(2);
    } while (waited.elapsed() < 500);
    return std::nullopt;
}

// The frame the window manager will put around `window`: the one it has put
// around the program's windows on screen, its owner's first; where none is
// on screen, the one it names when asked. None where neither tells (no
// window manager), and none for a window that asks for no frame; weston's
// window manager, which tells nothing, frames every window alike. Asked
// last: at the show event Qt has not yet written all the hints that shape
// the frame (openbox names a resize handle that a window of fixed size does
// not get).
QMargins guessedFrame(const QWidget *window)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection || window->windowFlags() & Qt::FramelessWindowHint)
        return {};
    const QWindow *handle = window->windowHandle();
    const QWindow *owner = handle ? handle->transientParent() : nullptr;
    std::optional<QMargins> found;
    for (const QWidget *other : QApplication::topLevelWidgets()) {
        if (other == window || !other->isVisible())
            continue;
        const std::optional<QMargins> margins = frameExtents(connection, other);
        if (margins && owner && other->windowHandle() == owner)
            return *margins;
        if (!found)
            found = margins;
    }
    if (!found)
        found = askedFrame(connection, window);
    if (!found && placesAtReportedPosition(connection))
        return WestonFrame; // the program's first window there
    return found.value_or(QMargins());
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
    const QMargins margins = guessedFrame(window);
    QRect frame(QPoint(0, 0), window->size().grownBy(margins));
    frame.moveCenter(screen->availableGeometry().center());
    return frame.topLeft() + QPoint(margins.left(), margins.top());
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

// Sends a synthetic ConfigureNotify about the X11 window `id` at `place` (on
// the screen) and of `size`, to `to` for the clients that watch `mask` there.
void sendConfigureNotify(xcb_connection_t *connection, xcb_window_t to, uint32_t mask,
                         xcb_window_t id, QPoint place, QSize size)
{
    xcb_configure_notify_event_t notify{};
    notify.response_type = XCB_CONFIGURE_NOTIFY;
    notify.event = to;
    notify.window = id;
    notify.above_sibling = XCB_WINDOW_NONE;
    notify.x = int16_t(place.x());
    notify.y = int16_t(place.y());
    notify.width = uint16_t(size.width());
    notify.height = uint16_t(size.height());
    xcb_send_event(connection, 0, to, mask, reinterpret_cast<const char *>(&notify));
}

// Where `window`'s client area is on the screen, as the X server has it.
std::optional<QPoint> placeOnServer(xcb_connection_t *connection, const QWidget *window)
{
    xcb_translate_coordinates_reply_t *reply = xcb_translate_coordinates_reply(
        connection,
        xcb_translate_coordinates(connection, xcb_window_t(window->winId()), rootWindow(connection),
                                  0, 0),
        nullptr);
    std::optional<QPoint> place;
    if (reply)
        place = QPoint(reply->dst_x, reply->dst_y);
    free(reply);
    return place;
}

// Places the windows of the program where weston's window manager maps them
// at the position last reported to it (placesAtReportedPosition()):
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
// Nothing on any other window manager.
class WestonPlacer : public QObject, public QAbstractNativeEventFilter {
public:
    // Before `window` maps, once per showing: it maps with its client area
    // where the program has put it.
    static void arm(QWidget *window)
    {
        xcb_connection_t *connection = x11Connection();
        if (!connection || !window->testAttribute(Qt::WA_WState_Created) ||
            !placesAtReportedPosition(connection))
            return;
        auto *placer = static_cast<WestonPlacer *>(
            window->findChild<QObject *>(QLatin1String(Name), Qt::FindDirectChildrenOnly));
        if (!placer)
            placer = new WestonPlacer(window);
        placer->watchNativeWindow();
        const QMargins frame = frameExtents(connection, window).value_or(guessedFrame(window));
        placer->m_corner = window->geometry().topLeft() - QPoint(frame.left(), frame.top());
        placer->m_unframed = parentOf(connection, window) == rootWindow(connection);
        if (placer->m_unframed) {
            requestAnswered(connection, window);
            setOverrideRedirect(connection, window, true);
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

    // Qt may make the native window anew: the one that shows is watched.
    void watchNativeWindow()
    {
        QWindow *handle = m_window->windowHandle();
        if (handle == m_nativeWindow)
            return;
        if (m_nativeWindow)
            m_nativeWindow->removeEventFilter(this);
        m_nativeWindow = handle;
        m_nativeWindow->installEventFilter(this);
    }

    static xcb_window_t parentOf(xcb_connection_t *connection, const QWidget *window)
    {
        xcb_query_tree_reply_t *tree = xcb_query_tree_reply(
            connection, xcb_query_tree(connection, xcb_window_t(window->winId())), nullptr);
        const xcb_window_t parent = tree ? tree->parent : xcb_window_t(XCB_WINDOW_NONE);
        free(tree);
        return parent;
    }

    // The window manager learns a window's size from a configure request
    // only, and answers every request for a window it has not framed by
    // putting the window at its shadow margin. One more request, and its
    // answer awaited (at most a fifth of a second): every answer to Qt's
    // earlier requests has come before it.
    static void requestAnswered(xcb_connection_t *connection, const QWidget *window)
    {
        const auto id = xcb_window_t(window->winId());
        const QRect answered(QPoint(WestonShadowMargin, WestonShadowMargin), window->size());
        const std::array<uint32_t, 4> geometry{uint32_t(window->x()), uint32_t(window->y()),
                                               uint32_t(window->width()),
                                               uint32_t(window->height())};
        xcb_configure_window(connection, id,
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                                 XCB_CONFIG_WINDOW_HEIGHT,
                             geometry.data());
        const auto onServer = [&] {
            xcb_get_geometry_reply_t *reply =
                xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr);
            const QRect rect =
                reply ? QRect(reply->x, reply->y, reply->width, reply->height) : QRect();
            free(reply);
            return rect;
        };
        QElapsedTimer waited;
        waited.start();
        while (onServer() != answered && waited.elapsed() < 200)
            QThread::msleep(2);
    }

    static void setOverrideRedirect(xcb_connection_t *connection, QWidget *window, bool on)
    {
        const uint32_t value = on ? 1 : 0;
        xcb_change_window_attributes(connection, xcb_window_t(window->winId()),
                                     XCB_CW_OVERRIDE_REDIRECT, &value);
    }

    void reportCorner()
    {
        xcb_connection_t *connection = x11Connection();
        if (connection) {
            if (m_unframed)
                setOverrideRedirect(connection, m_window, false);
            const xcb_window_t root = rootWindow(connection);
            sendConfigureNotify(connection, root,
                                XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY |
                                    XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                                xcb_window_t(m_window->winId()), *m_corner, m_window->size());
        }
        m_corner.reset();
    }

    // The frame around the window once it shows, whose moves are watched.
    void watchFrame()
    {
        xcb_connection_t *connection = x11Connection();
        if (!connection)
            return;
        const xcb_window_t parent = parentOf(connection, m_window);
        if (parent == XCB_WINDOW_NONE || parent == rootWindow(connection) || parent == m_frame)
            return;
        m_frame = parent;
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection, m_frame, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection);
        reportPlaceOnServer();
    }

    void reportPlaceOnServer()
    {
        xcb_connection_t *connection = x11Connection();
        if (!connection || !m_window->isVisible())
            return;
        const std::optional<QPoint> place = placeOnServer(connection, m_window);
        if (!place || *place == m_window->geometry().topLeft())
            return;
        const auto id = xcb_window_t(m_window->winId());
        sendConfigureNotify(connection, id, XCB_EVENT_MASK_STRUCTURE_NOTIFY, id, *place,
                            m_window->size());
        xcb_flush(connection);
    }

    // weston's maximise (Super+Shift+M) sizes the window without a word of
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

// Runs an action at every showing of a window that the program asks for
// (not the window system's own, as a restore is), as the window is about to
// map: the show event comes before the native window is mapped.
class ShowHook : public QObject {
public:
    ShowHook(QWidget *window, const char *name, std::function<void()> action)
        : QObject(window), m_window(window), m_action(std::move(action))
    {
        setObjectName(QLatin1String(name));
        window->installEventFilter(this);
    }

    // Once per window and name: a second request for the same hook is dropped.
    static void install(QWidget *window, const char *name, std::function<void()> action)
    {
        if (!window->findChild<ShowHook *>(QLatin1String(name), Qt::FindDirectChildrenOnly))
            new ShowHook(window, name, std::move(action));
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Show && !event->spontaneous())
            m_action();
        return false;
    }

private:
    QWidget *m_window;
    std::function<void()> m_action;
};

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
            WestonPlacer::arm(m_window);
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

// Qt tells an X11 window manager the owner of a dialog as the dialog maps:
// one on screen that changes its owner tells it here.
void tellOwnerNow(QWidget *window, QWindow *owner)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection || !window->isVisible())
        return;
    const auto id = xcb_window_t(window->winId());
    if (owner) {
        const auto ownerId = xcb_window_t(owner->winId());
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_TRANSIENT_FOR,
                            XCB_ATOM_WINDOW, 32, 1, &ownerId);
    } else {
        xcb_delete_property(connection, id, XCB_ATOM_WM_TRANSIENT_FOR);
    }
    xcb_flush(connection);
}

// The modal window that blocks input to `window`, as Qt decides it: the top
// modal window, unless `window` is that window or of its family (a window
// whose transient parent it is, such as the help), or the modal window blocks
// only its owners and `window` is none of them. Null where nothing blocks it.
QWindow *blockingWindow(QWindow *window)
{
    QWindow *modal = QGuiApplication::modalWindow();
    if (!window || !modal || modal == window ||
        modal->isAncestorOf(window, QWindow::IncludeTransients))
        return nullptr;
    if (modal->modality() == Qt::WindowModal &&
        !window->isAncestorOf(modal, QWindow::IncludeTransients))
        return nullptr;
    return modal;
}

// Whether `window` has the keyboard. On X11 the server is asked: Qt hears of
// a window losing the focus only after a delay, in case it comes back.
bool hasKeyboard(QWindow *window)
{
    if (xcb_connection_t *connection = x11Connection()) {
        xcb_get_input_focus_reply_t *reply =
            xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
        const bool focused = reply && reply->focus == xcb_window_t(window->winId());
        free(reply);
        return focused;
    }
    return QGuiApplication::focusWindow() == window;
}

// Unmaps the native window of the visible top-level `window` and maps it
// again, through Qt's switch for a window kept off screen: the widget itself
// stays visible, so the exec() of a dialog goes on.
void mapAgain(QWidget *window)
{
    window->setAttribute(Qt::WA_DontShowOnScreen, true);
    window->setAttribute(Qt::WA_DontShowOnScreen, false);
    window->windowHandle()->show();
}

// Hands the activation of a blocked window to the modal window that blocks
// it. Qt's X11 plugin keeps the focus change of a blocked window to itself,
// so there it is seen in the server's own focus events.
class ModalActivation : public QObject, public QAbstractNativeEventFilter {
public:
    ModalActivation() : QObject(qApp)
    {
        connect(qApp, &QGuiApplication::focusWindowChanged, this, &ModalActivation::activated);
        qApp->installNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) != XCB_FOCUS_IN)
            return false;
        const auto *focus = static_cast<const xcb_focus_in_event_t *>(message);
        // What a grab or the pointer's place does to the focus is no activation.
        if (focus->mode == XCB_NOTIFY_MODE_GRAB || focus->mode == XCB_NOTIFY_MODE_UNGRAB ||
            focus->detail == XCB_NOTIFY_DETAIL_POINTER)
            return false;
        for (QWindow *window : QGuiApplication::topLevelWindows()) {
            if (window->handle() && xcb_window_t(window->winId()) == focus->event) {
                // Not from inside Qt's delivery of the native event.
                QMetaObject::invokeMethod(
                    this, [this, window = QPointer<QWindow>(window)] { activated(window); },
                    Qt::QueuedConnection);
                break;
            }
        }
        return false;
    }

private:
    void activated(QWindow *window)
    {
        QWindow *modal = blockingWindow(window);
        if (!modal || !modal->isVisible())
            return;
        modal->raise();
        // Not QWidget::activateWindow(): Qt counts a window active while its
        // transient parent is, and would ask nothing.
        modal->requestActivate();
        QTimer::singleShot(ModalActivationWait, modal, [this, modal] {
            QWidget *widget = QWidget::find(modal->winId());
            if (!widget || !widget->isVisible() || QGuiApplication::modalWindow() != modal ||
                hasKeyboard(modal))
                return;
            // Once a second at most: a window system that gave the focus back
            // to the blocked window each time would make the modal one flicker.
            if (m_mappedAgain == modal && m_sinceMappedAgain.isValid() &&
                m_sinceMappedAgain.elapsed() < 1000)
                return;
            m_mappedAgain = modal;
            m_sinceMappedAgain.start();
            mapAgain(widget);
        });
    }

    QPointer<QWindow> m_mappedAgain;
    QElapsedTimer m_sinceMappedAgain;
};

} // namespace

void handActivationToModalWindows()
{
    static ModalActivation *const installed = new ModalActivation;
    Q_UNUSED(installed);
}

void setOwner(QWidget *window, QWidget *owner)
{
    // The native windows, whose link the window system sees; the owner's
    // made first, so that even a bare X server stacks the window above it.
    QWindow *parent = nullptr;
    if (owner) {
        owner->winId();
        parent = owner->windowHandle();
    }
    window->winId();
    tellOwnerNow(window, parent);
    window->windowHandle()->setTransientParent(parent);
    // The owner's native window may be made again later, and a bare X server
    // keeps no window above another: raised as it maps, every time. A window
    // manager that keeps it above its owner anyway takes this as a hint.
    ShowHook::install(window, "raisedAsShown", [window] { window->raise(); });
}

void keepCentred(QWidget *window)
{
    if (!mayPlaceWindows())
        return;
    ShowHook::install(window, "keptCentred", [window] {
        moveClientTo(window, centredOnScreen(window));
        WestonPlacer::arm(window);
    });
}

void keepMinimizable(QWidget *window)
{
    ShowHook::install(window, "keptMinimizable", [window] { allowMinimizeFunction(window); });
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
    if (!mayPlaceWindows())
        return;
    new PlaceKeeper(window);
}

} // namespace wg
