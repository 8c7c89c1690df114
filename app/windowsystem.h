#pragma once

// Which window system the game runs on, chosen before the application object
// exists. Where Qt would take its Wayland plugin and the compositor leaves the
// title bars to the program (weston, GNOME's mutter), Qt 6.4 draws its own:
// captions cut short, a minimize and a maximize button on fixed-size windows,
// and on weston a maximize ends the game. Through XWayland the compositor's
// own X window manager draws them as for every other program. A player's own
// QT_QPA_PLATFORM always wins.

#include <functional>

namespace wg {

// What the environment says before the application object exists.
struct DesktopFacts {
    bool platformChosen = false; // QT_QPA_PLATFORM is set
    bool waylandDisplay = false; // WAYLAND_DISPLAY is set
    bool waylandPlugin = false;  // Qt's Wayland plugin is installed
    bool xDisplay = false;       // DISPLAY is set
};

// True where the game should run through XWayland: Qt would take its Wayland
// plugin, an X display is there, and the compositor offers no server-side
// decorations. `decorationsOffered` asks the compositor, and is called only
// when the answer decides.
bool runThroughXWayland(const DesktopFacts &facts, const std::function<bool()> &decorationsOffered);

// The facts of this process's environment.
DesktopFacts desktopFacts();

// Whether the Wayland compositor of WAYLAND_DISPLAY offers server-side
// decorations (zxdg_decoration_manager_v1): one round trip to its registry.
// False when it cannot be reached.
bool compositorOffersDecorations();

// Sets QT_QPA_PLATFORM to xcb, then wayland, where runThroughXWayland() says
// so. Called before the application object is made.
void chooseWindowSystem();

} // namespace wg
