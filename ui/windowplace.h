#pragma once

// The window layer: where the program's top-level windows stand, what owns
// them, and the hints that shape their frames, on X11 (where the program may
// place its windows) and on Wayland (where it may not, and the layer does
// nothing harmful). Its parts, one concern each:
//
// - windowplace.cpp  places: centred the first time, then kept (this header)
// - windowframes.h   frames: the frame a window manager has put or will put
//                    around a window
// - windowowners.cpp owners and modal windows: transient parents, the
//                    activation of a blocked window handed on
// - windowhints.h    hints: the window's ICCCM and Motif hints Qt leaves
//                    stale or too strict, fixed-size windows kept normal
// - windowrules.h    the decisions that need no window system, as plain
//                    functions (tests/tst_windowrules.cpp)
// - windowmanager.h  the X11 window manager, recognised once per connection,
//                    and the one gate of every workaround below
// - desktopquirks.h  the workarounds for particular desktops
// - x11.h            the X11 plumbing
//
// The workarounds, each for one desktop, gated in windowmanager.h:
//
// | desktop | what it does | what we do | proved by | when it is fixed, delete |
// |---|---|---|---|---|
// | weston 10's X window manager | takes no place from a configure request; maps a window where the last ConfigureNotify put it; names no frame; reports a framed window's place relative to its frame | reports the frame's corner just before the map; watches the frame and reports the place on the server after each move; frames taken as drawn (less the 32-pixel shadow) or from its theme | e2e_weston_windows | WestonPlacer, westonDrawnFrame, WestonFrame, quirk::westonPlacesAtMap |
// | weston 10's X window manager | sizes a window to the output at Super+Shift+M without a state | a window of fixed size asks for its size again | e2e_weston_windows (size after the maximise) | WestonPlacer::keepFixedSize |
// | sway 1.7 | only marks a modal window urgent when the program asks to activate it | maps it anew after ModalActivationWait ms, at most once a second | e2e_sway (the notice back on top) | mapModalAgain and its call in windowowners.cpp |

class QWidget;

namespace wg {

// Keeps a top-level window in its place across hide and show: the first time
// it shows its frame is centred on its screen as keepCentred() does (unless
// the program placed it already); every later showing puts its frame back where it was when the
// window last hid, so it neither creeps by the window manager's frame nor
// forgets where the player dragged it. A window that comes back from being
// minimised stays where the window manager keeps it. Every showing maps the
// window normal, also after it was minimised and restored before it hid.
//
// Only where the program may place its windows (X11); elsewhere (Wayland)
// the window system places them and this does nothing. weston's X window
// manager takes a place only as a window maps, from what was last reported
// to it: there the place is reported then, and a window with an owner on
// screen is placed by weston itself.
void keepPlace(QWidget *window);

// Names `owner` as the transient parent of the top-level `window`, without
// making it the window's parent widget: the window system keeps the window
// above its owner (X11 and Wayland), so a modal window never disappears
// behind the window it blocks. Qt tells an X11 window manager the owner of
// a dialog only, as the dialog maps; a window on screen is given its new
// owner there at once. Null `owner`: none. Every showing of `window`
// also raises it as it maps, so it stands above its owner where no window
// manager keeps it there: a bare X server stacks windows in the order their
// native windows were made, whatever their owners.
void setOwner(QWidget *window, QWidget *owner);

// Every showing of the top-level `window` (its size settled, a message box's
// too) puts its frame centred on the available area of its screen, its
// owner's if it has one. The frame of a window not yet on screen is unknown:
// it is taken from the program's windows on screen, its owner's first; with
// none on screen the window manager is asked for it; it is none where
// neither tells (no window manager). Only where the program may place its
// windows (X11), as keepPlace().
void keepCentred(QWidget *window);

// The program may minimise the top-level `window` («Свернуть») on every
// window manager that can minimise a window (weston's X window manager
// cannot), though its frame shows no minimise button: every showing
// on X11 allows the minimise function in the window's Motif hints, which Qt
// writes from the window flags and so forbids for a window without the
// button. Elsewhere (Wayland) the request is never refused for that reason.
void keepMinimizable(QWidget *window);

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

// After a change of `window`'s state: a top-level window of fixed size that
// was maximised or made full screen goes back to its normal state. Where the
// compositor draws no title bars (Wayland without server-side decorations),
// Qt draws its own with a maximise button on every window, and the window
// would sit maximised at its own size.
void keepNormalIfFixed(QWidget *window);

} // namespace wg
