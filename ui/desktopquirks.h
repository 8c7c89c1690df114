#pragma once

// The workarounds for particular desktops, apart from the rules every
// window manager gets; each is listed in the table of windowplace.h and
// gated by windowmanager.h's quirk:: functions.

#include <QMargins>
#include <optional>

class QWidget;

namespace wg {

// weston's X window manager (weston 10): fixed by its theme, the margin its
// frame window keeps for the shadow, and the frame it draws (a border of 6
// pixels, the title bar 27 high).
inline constexpr int WestonShadowMargin = 32;
inline constexpr QMargins WestonFrame(6, 27, 6, 6);

// The frame weston's window manager has drawn around `window`: Qt measures
// its whole frame window, the shadow's margin included. None before the
// window was first on screen.
std::optional<QMargins> westonDrawnFrame(const QWidget *window);

// Under weston's window manager, before `window` maps, once per showing: it
// maps with its client area where the program has put it. Nothing elsewhere.
void armWestonPlacer(QWidget *window);

} // namespace wg

namespace wg {

// Where the window system did not grant a modal window the activation it was
// asked for (sway 1.7 only marks the request urgent): its native window is
// unmapped and mapped again, through Qt's switch for a window kept off
// screen, which a compositor stacks on top and focuses as any window that
// opens. The widget itself stays visible, so the exec() of a dialog goes on.
void mapModalAgain(QWidget *window);

} // namespace wg
