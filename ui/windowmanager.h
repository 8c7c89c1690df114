#pragma once

// What the window layer knows of the X11 window manager it runs under:
// recognised once per connection, and the workarounds for particular
// desktops gated here, in one place (the table in windowplace.h lists them).

#include <xcb/xcb.h>

namespace wg {

struct WindowManager {
    bool present = false;              // a window manager names itself on the root window
    bool namesFramesBeforeMap = false; // _NET_REQUEST_FRAME_EXTENTS among its _NET_SUPPORTED
    bool isWeston = false;             // weston's X window manager ("Weston WM")
};

// The window manager of the program's X connection, asked the first time
// and kept for the connection; none where the program is not on X11.
const WindowManager &windowManager();

// The workarounds, each true only under the desktop it is for.
namespace quirk {
// weston's X window manager maps a window at the place last reported to it,
// and tells no frame: see WestonPlacer.
bool westonPlacesAtMap();
// weston's X window manager puts a window whose owner is on screen where its
// shell places new windows, not where it was reported: such a window is
// given no owner there (see setOwner()).
bool westonPlacesOwnedWindowsItself();
} // namespace quirk

} // namespace wg
