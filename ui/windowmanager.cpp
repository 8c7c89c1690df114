/*
 * Reads the window manager's properties from the X server into one cached record, from which the
 * desktop workarounds below take their answers.
 */
#include "windowmanager.h"

#include "x11.h"

namespace wg {

namespace {

WindowManager recognise(xcb_connection_t *connection)
{
    WindowManager manager;
    const x11::Atoms &atom = x11::atoms(connection);
    const xcb_window_t root = x11::rootWindow(connection);
    const std::vector<uint32_t> check =
        x11::words(connection, root, atom.supportingWmCheck, XCB_ATOM_WINDOW, 1);
    // No check window named: the record keeps its defaults, all false, so the workarounds stay off
    // too.
    if (check.empty() || check.front() == XCB_WINDOW_NONE)
        return manager;
    manager.present = true;
    const std::vector<uint32_t> supported =
        x11::words(connection, root, atom.supported, XCB_ATOM_ATOM, 1024);
    // Only the first 1024 supported atoms are searched, and a missing atom never counts as a
    // match.
    manager.namesFramesBeforeMap =
        atom.requestFrameExtents != XCB_ATOM_NONE &&
        std::find(supported.begin(), supported.end(), atom.requestFrameExtents) != supported.end();
    manager.isWeston = x11::text(connection, check.front(), atom.wmName) == "Weston WM";
    return manager;
}

} // namespace

const WindowManager &windowManager()
{
    static xcb_connection_t *askedOf = nullptr;
    static WindowManager known;
    xcb_connection_t *connection = x11::connection();
    // Both pointers start null, so without X11 the default record is returned and nothing is
    // asked. A window manager replaced on the same connection is not noticed.
    if (connection != askedOf) {
        known = connection ? recognise(connection) : WindowManager();
        askedOf = connection;
    }
    return known;
}

namespace quirk {

bool westonPlacesAtMap()
{
    return windowManager().isWeston;
}

bool westonPlacesOwnedWindowsItself()
{
    return windowManager().isWeston;
}

} // namespace quirk

} // namespace wg
