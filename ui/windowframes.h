#pragma once

// The frames window managers put around the program's windows, as the X
// server tells them. X11 only: none elsewhere.

#include <QMargins>
#include <optional>

class QWidget;

namespace wg {

// The frame around `window` on screen: as the window manager names it
// (_NET_FRAME_EXTENTS), else as it has drawn it (the window on the root that
// holds the client); no margins where it has none, none where the window was
// never on screen.
std::optional<QMargins> frameOnScreen(const QWidget *window);

// The frame the window manager will put around `window`, not yet on screen:
// the one around its owner, else around another of the program's windows on
// screen, else around the first window that mapped, else its answer when
// asked; none for a window that asks for none, and where nothing tells (no
// window manager).
QMargins expectedFrame(const QWidget *window);

// Kept as the frame of the first window that showed with one: the frame
// expected where no window is on screen to tell.
void rememberFrame(const QMargins &frame);

} // namespace wg
