#include "windowframes.h"

#include "desktopquirks.h"
#include "windowmanager.h"
#include "windowrules.h"
#include "x11.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWidget>
#include <QWindow>

namespace wg {

namespace {

std::optional<QMargins> namedFrame(xcb_connection_t *connection, xcb_window_t id)
{
    const std::vector<uint32_t> v =
        x11::words(connection, id, x11::atoms(connection).frameExtents, XCB_ATOM_CARDINAL, 4);
    if (v.size() != 4)
        return std::nullopt;
    // left, right, top, bottom
    return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
}

std::optional<QMargins> learntFrame;

// The frame the window manager will put around `window`, not yet mapped, as
// it says when asked (_NET_REQUEST_FRAME_EXTENTS); none where it does not
// answer within AnswerWait ms. Asked only for the program's first window:
// the frames of later ones are known from it. A late or missing answer costs
// that window one move once it has mapped (see keepPlace()), never a wait
// (openbox 3.6, which lists the request, once held a window 500 ms).
// Measured: openbox answers within 10 ms, mutter 43 within 35 ms on a loaded
// 2-core machine, usually within 3 ms.
constexpr int AnswerWait = 15;
std::optional<QMargins> answeredFrame(xcb_connection_t *connection, xcb_window_t id)
{
    if (id == XCB_WINDOW_NONE || !windowManager().namesFramesBeforeMap)
        return std::nullopt;
    x11::sendToWindowManager(connection, id, x11::atoms(connection).requestFrameExtents, {});
    // The answer is a property of the window: asked until it is there.
    QElapsedTimer waited;
    waited.start();
    do {
        if (std::optional<QMargins> margins = namedFrame(connection, id))
            return margins;
        QThread::msleep(2);
    } while (waited.elapsed() < AnswerWait);
    return std::nullopt;
}

} // namespace

std::optional<QMargins> frameOnScreen(const QWidget *window)
{
    xcb_connection_t *connection = x11::connection();
    const xcb_window_t id = x11::windowOf(window);
    if (!connection || id == XCB_WINDOW_NONE)
        return std::nullopt;
    if (std::optional<QMargins> named = namedFrame(connection, id))
        return named;
    if (quirk::westonPlacesAtMap())
        return westonDrawnFrame(window);
    // A window manager that names no frame (i3): the window on the root
    // that holds the client.
    const std::optional<QRect> outer = x11::outerRect(connection, id);
    const std::optional<QPoint> corner = x11::cornerOnScreen(connection, id);
    if (!outer || !corner)
        return std::nullopt;
    return rules::frameAround(*outer, QRect(*corner, window->size()));
}

QMargins expectedFrame(const QWidget *window)
{
    xcb_connection_t *connection = x11::connection();
    if (!connection)
        return {};
    rules::FrameClues clues;
    clues.framed = !(window->windowFlags() & Qt::FramelessWindowHint);
    if (!clues.framed)
        return {};
    const QWindow *handle = window->windowHandle();
    const QWindow *owner = handle ? handle->transientParent() : nullptr;
    for (const QWidget *other : QApplication::topLevelWidgets()) {
        if (other == window || !other->isVisible() ||
            other->windowFlags() & Qt::FramelessWindowHint)
            continue;
        const std::optional<QMargins> margins = frameOnScreen(other);
        if (margins && owner && other->windowHandle() == owner)
            clues.owners = margins;
        else if (!clues.onScreen)
            clues.onScreen = margins;
    }
    clues.learnt = learntFrame;
    // Asked last, only where nothing else tells: at the show event Qt has
    // not yet written all the hints that shape the frame (openbox names a
    // resize handle that a window of fixed size does not get).
    if (!clues.owners && !clues.onScreen && !clues.learnt)
        clues.answered = answeredFrame(connection, x11::windowOf(window));
    if (quirk::westonPlacesAtMap())
        clues.themeDefault = WestonFrame; // the program's first window there
    return rules::frameToTrust(clues);
}

void rememberFrame(const QMargins &frame)
{
    if (!learntFrame && !frame.isNull())
        learntFrame = frame;
}

} // namespace wg
