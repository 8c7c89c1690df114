#!/bin/sh
# The window system the game chooses on a Wayland desktop whose compositor
# leaves the title bars to the program: weston, headless (it runs as root as
# CI does), with its XWayland. Started without QT_QPA_PLATFORM, the game asks
# the compositor, finds no server-side decorations and opens its title window
# as an X11 window on weston's X display, which weston's window manager
# frames; it makes no Wayland window of its own. With QT_QPA_PLATFORM=wayland,
# the player's choice, it stays on Qt's Wayland plugin, and so it does when
# the X display does not answer.
#
# usage: e2e_weston_platform.sh PROGRAM DATA_DIR
set -eu
program=$1
desktop=weston
. "$(dirname "$0")/e2e_lib.sh"

e2e_prepare "$2"
unset DISPLAY WAYLAND_DISPLAY
weston_start --xwayland --backend=headless-backend.so
draws_title_bars && fail "this weston offers server-side decorations: nothing to choose"

# toplevels: the Wayland windows the game made, as its protocol log says
toplevels() { grep -c 'xdg_toplevel@[0-9]*\.set_title(' "$work/game.log" || true; }

step "no QT_QPA_PLATFORM: the title window is an X11 window on weston's X display"
e2e_start env WAYLAND_DEBUG=1 "$program"
w=$(window "$title") || fail "no X11 title window on $DISPLAY"
grep -q "zxdg_decoration_manager_v1\|wl_registry" "$work/game.log" ||
    fail "the game did not ask the compositor"
[ "$(toplevels)" -eq 0 ] || fail "the game made $(toplevels) Wayland windows besides"
xprop -id "$w" WM_CLASS | grep -q '"wingruzon"' || fail "the X11 window is not the game's: $(xprop -id "$w" WM_CLASS)"
e2e_stop

step "QT_QPA_PLATFORM=wayland: the player's choice, a Wayland window"
e2e_start env WAYLAND_DEBUG=1 QT_QPA_PLATFORM=wayland "$program"
wayland_title
xdotool search --name "$title" >/dev/null 2>&1 && fail "the game made an X11 title window too"
e2e_stop

step "an X display that does not answer: a Wayland window all the same"
e2e_start env WAYLAND_DEBUG=1 DISPLAY=:9999 "$program"
wayland_title
passed
