#include "windowhints.h"

#include "windowplace.h"
#include "windowrules.h"
#include "x11.h"

#include <QEvent>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace wg {

namespace {

// Reads the first `most` 32-bit words of the property `atom` (of its own
// type) of the X11 window of `window`, at least `least` of them, and writes
// them back when `edit` says it changed them. Nothing where the program is
// not on X11, the native window is not made yet, or the property is shorter.
template <class Edit>
void editHints(QWidget *window, xcb_atom_t atom, uint32_t most, std::size_t least, Edit edit)
{
    xcb_connection_t *connection = x11::connection();
    const xcb_window_t id = x11::windowOf(window);
    if (!connection || id == XCB_WINDOW_NONE || atom == XCB_ATOM_NONE)
        return;
    std::vector<uint32_t> hints = x11::words(connection, id, atom, atom, most);
    if (hints.size() >= least && edit(hints))
        x11::setWords(connection, id, atom, atom, hints);
}

} // namespace

void clearIconicHint(QWidget *window)
{
    // WM_HINTS: flags, input, initial state, then six fields kept as they are.
    constexpr uint32_t StateHint = 1u << 1;
    constexpr uint32_t NormalState = 1;
    editHints(window, XCB_ATOM_WM_HINTS, 9, 3, [](std::vector<uint32_t> &hints) {
        if (!(hints[0] & StateHint) || hints[2] == NormalState)
            return false;
        hints[2] = NormalState;
        return true;
    });
}

void allowMinimizeFunction(QWidget *window, bool allowed)
{
    xcb_connection_t *connection = x11::connection();
    if (!connection)
        return;
    // flags, functions, decorations, input mode, status
    editHints(window, x11::atoms(connection).motifHints, 5, 5,
              [allowed](std::vector<uint32_t> &hints) {
                  const uint32_t functions = rules::motifFunctions(hints[0], hints[1], allowed);
                  if (functions == hints[1])
                      return false;
                  hints[1] = functions;
                  return true;
              });
}

namespace {

// Qt writes the Motif hints from the window flags, and a window without a
// minimize button gets hints that forbid minimizing it: mutter then refuses
// the program's own request, and xfwm4, marco and muffin, which draw the
// buttons the hints allow, would draw a minimize button if they allowed it
// for good. So the function is allowed for the request only, and taken out
// again once the window is back, or the request was refused.
class MinimizeRequest : public QObject {
public:
    static void start(QWidget *window)
    {
        if (!window->findChild<QObject *>(QLatin1String(Name), Qt::FindDirectChildrenOnly))
            new MinimizeRequest(window);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Unmapped: minimized, which the function is needed for no more.
        // Taken out while the window is minimized, so that the window
        // manager tells the actions at rest as it restores it (xfwm4 4.18
        // keeps the actions it listed as the window came back).
        if (watched == m_nativeWindow && event->type() == QEvent::Expose &&
            !m_nativeWindow->isExposed())
            finish();
        else if (watched == m_window && event->type() == QEvent::WindowStateChange &&
                 !(m_window->windowState() & Qt::WindowMinimized))
            finish();
        return false;
    }

private:
    static constexpr const char *Name = "minimizeRequest";

    explicit MinimizeRequest(QWidget *window)
        : QObject(window), m_window(window), m_nativeWindow(window->windowHandle())
    {
        setObjectName(QLatin1String(Name));
        allowMinimizeFunction(window, true);
        window->showMinimized();
        window->installEventFilter(this);
        if (m_nativeWindow)
            m_nativeWindow->installEventFilter(this);
        QTimer::singleShot(RefusalWait, this, [this] {
            // Still on screen: refused (weston's X window manager cannot
            // minimize; without a window manager nothing does). Qt would
            // count the window minimized and map it so at its next showing.
            if (m_nativeWindow && m_nativeWindow->isExposed() && m_window->isVisible())
                m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
            finish();
        });
    }

    void finish()
    {
        if (m_finished)
            return;
        m_finished = true;
        allowMinimizeFunction(m_window, false);
        deleteLater();
    }

    // Measured: openbox, xfwm4, marco, muffin and KWin unmap a window they
    // minimize within 5 ms of the request, with six other desktops running
    // on the same machine.
    static constexpr int RefusalWait = 300;
    QWidget *m_window;
    QPointer<QWindow> m_nativeWindow;
    bool m_finished = false;
};

} // namespace

void minimizeWindow(QWidget *window)
{
    if (x11::connection())
        MinimizeRequest::start(window);
    else
        window->showMinimized();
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

} // namespace wg
