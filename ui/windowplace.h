#pragma once

// The window layer: where the program's top-level windows stand, what owns
// them, and the hints that shape their frames, on X11 (where the program may
// place its windows) and on Wayland (where it may not, and the layer does
// nothing harmful). Its parts, one concern each:
//
// - windowplace.cpp  places: centred, or kept where they were (this header)
// - windowframes.h   frames: the frame a window manager has put or will put
//                    around a window
// - windowowners.cpp owners and modal windows: transient parents, the
//                    activation of a blocked window handed on
// - windowhints.h    hints: the ICCCM and Motif hints Qt leaves stale or too
//                    strict, «Свернуть», fixed-size windows kept normal
// - windowrules.h    the decisions that need no window system, as plain
//                    functions (tests/tst_windowrules.cpp)
// - windowmanager.h  the X11 window manager, recognised once per connection,
//                    and the one gate of every workaround below
// - desktopquirks.h  the workarounds for particular desktops
// - hidewait.h       on Qt 6.4's Wayland plugin, a window hides only once its
//                    last frame is answered (a fault of that Qt, on every
//                    compositor)
// - x11.h            the X11 plumbing
//
// One rule serves every other X11 window manager: what it does with a
// requested corner, and the frame it puts around a window, are read from the
// server as the windows map (openbox 3.6, xfwm4 4.18, marco 1.26, muffin 5.6
// and mutter 43 keep a client where it was asked and name its frame before it
// maps; KWin 5.27 names it only after the window has mapped; i3 4.22 names
// none, and puts its frame where the client was asked to go).
//
// The workarounds, each for one desktop, gated in windowmanager.h:
//
// clang-format off
// | desktop | what it does | what we do | proved by | when it is fixed, delete |
// |---|---|---|---|---|
// | weston 10's X window manager | takes no place from a configure request; maps a window where the last ConfigureNotify put it; names no frame; reports a framed window's place relative to its frame | reports the frame's corner just before the map; watches the frame and reports the place on the server after each move; frames taken as drawn (less the 32-pixel shadow) or from its theme | e2e_weston_windows of e2e_desktops | WestonPlacer, westonDrawnFrame, WestonFrame, quirk::westonPlacesAtMap and its calls |
// | weston 10's X window manager | sizes a window to the output at Super+Shift+M without a state | a window of fixed size asks for its size again | e2e_weston_windows of e2e_desktops (the size after the maximize) | WestonPlacer::keepFixedSize |
// | weston 10's X window manager | puts a window whose owner (WM_TRANSIENT_FOR) is on screen where its shell places new windows, whatever was reported: the notice came up (-313, -116.5) px off centre | names no owner there (setOwner()); Qt's own owner for a dialog, its hidden client leader, leaves the place to the report; the window still opens above, and is handed the activation of a window it blocks | e2e_weston_windows of e2e_desktops (the notice, a report, the help centred and above) | quirk::westonPlacesOwnedWindowsItself and its call in setOwner() |
// | sway 1.7 | only marks a modal window urgent when the program asks to activate it | maps it anew after ModalActivationWait ms, at most once a second | e2e_sway_wayland_windows and e2e_sway_xwayland_windows of e2e_desktops (the notice back on top) | mapModalAgain and its call in windowowners.cpp |
// clang-format on

class QWidget;

namespace wg {

// Keeps a top-level window in its place across hide and show: the first time
// it shows its frame is centred as keepCentred() does (unless the program
// placed it already); every later showing puts its client area back where
// the X server had it when the window last hid (or where the game itself
// asked for it), so it neither creeps by the window manager's frame nor
// forgets where the player dragged it. A window that comes back from being
// minimized stays where the window manager keeps it. Every showing maps the
// window normal, also after it was minimized and restored before it hid.
//
// The corner asked for as a window maps is the one the window manager will
// put the client at, as learnt from the program's first window; a window
// that lands elsewhere all the same (the first, where the window manager
// named its frame too late) is moved where it was wanted, once, as soon as
// its frame is known.
//
// Only where the program may place its windows (X11); elsewhere (Wayland)
// the window system places them and this does nothing. weston's X window
// manager takes a place only as a window maps, from what was last reported
// to it: there the place is reported then.
void keepPlace(QWidget *window);

// Names `owner` as the transient parent of the top-level `window`, without
// making it the window's parent widget: the window system keeps the window
// above its owner (X11 and Wayland), so a modal window never disappears
// behind the window it blocks. Qt tells an X11 window manager the owner of
// a dialog only, as the dialog maps; a window on screen is given its new
// owner there at once. Null `owner`: none. Under weston's X window manager
// no owner is named (see the table above). Every showing of `window`
// also raises it as it maps, so it stands above its owner where no window
// manager keeps it there: a bare X server stacks windows in the order their
// native windows were made, whatever their owners.
void setOwner(QWidget *window, QWidget *owner);

// Every showing of the top-level `window` (its size settled, a message box's
// too) puts its frame centred on the free area of its screen (less the
// panels' strips), its owner's screen if it has one. The frame of a window
// not yet on screen is taken from the program's windows on screen, its
// owner's first, else from the first window that showed, else the window
// manager is asked for it (waiting 15 ms at most); it is none where nothing
// tells (no window manager), and is read again once the window is on
// screen, as keepPlace() does. Only where the program may place its windows
// (X11), as keepPlace().
void keepCentred(QWidget *window);

// «Свернуть»: minimizes the top-level `window` on every window manager
// that can, though its frame shows no minimize button and the window manager
// is told, at rest, that it cannot be minimized (the window's Motif hints):
// the minimize function is allowed for this request only, and taken out
// again once the window is back or the request was refused. A refused
// request (weston's X window manager, no window manager) leaves the window
// shown, normal and where it was.
void minimizeWindow(QWidget *window);

// A window blocked by a modal window hands its activation on, for every
// window of the application: when the window system makes a blocked window
// active (a click on it, a task bar, a window switcher), the modal window
// that blocks it is raised and asked to become active instead (on Wayland
// through xdg_activation_v1), so the question stays in sight and the keys go
// to it. Where the window system does not grant that within
// ModalActivationWait ms (sway only marks such a request urgent by default),
// the modal window's native window is mapped anew, which a window manager or
// compositor stacks on top and focuses as any window that opens; its exec()
// goes on. Installed once; later calls do nothing.
void handActivationToModalWindows();
inline constexpr int ModalActivationWait = 300;

// The top-level `window` takes input while any modal window of the program
// is open, as a separate program's window would: once a modal window blocks
// it (as Qt decides, rules::blockedByModal()), it names that window as its
// transient parent, which puts it in the modal window's family for Qt, and
// Qt unblocks it at once. The window system learns of the new owner at the
// window's next showing. A modal window that `window` owns itself (a report
// over it) keeps blocking it.
void followModalWindows(QWidget *window);

// After a change of `window`'s state: a top-level window of fixed size that
// was maximized or made full screen goes back to its normal state. Where the
// compositor draws no title bars (Wayland without server-side decorations),
// Qt draws its own with a maximize button on every window, and the window
// would sit maximized at its own size.
void keepNormalIfFixed(QWidget *window);

} // namespace wg
