#include "windowhints.h"

#include "showhook.h"
#include "windowplace.h"
#include "windowrules.h"
#include "x11.h"

#include <QMetaObject>
#include <QWidget>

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

// Qt writes the Motif hints from the window flags, and a window without a
// minimise button gets hints that forbid minimising it too: mutter then
// refuses the program's own request («Свернуть»). The minimise function is
// allowed here, before the window maps; the decorations are left alone, so
// the frame still shows no minimise button.
void keepMinimizable(QWidget *window)
{
    ShowHook::install(window, "keptMinimizable", [window] { allowMinimizeFunction(window, true); });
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
