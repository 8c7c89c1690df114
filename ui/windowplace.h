#pragma once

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
