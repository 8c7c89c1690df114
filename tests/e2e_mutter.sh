#!/bin/sh
# The game on GNOME's compositor: mutter, headless (it runs as root as CI
# does), with its XWayland. mutter leaves the title bars of Wayland windows
# to the program, so the game, started without QT_QPA_PLATFORM, opens its
# windows on mutter's X display, framed by mutter's own window manager. There:
# - the title window is an X11 window of the game's class, and the game makes
#   no Wayland window;
# - the title window and the game window are centred, frame and all, the
#   first time, and stay where they were after three levels;
# - «Свернуть», the game window's button and the title window's menu item,
#   minimises, and the window comes back where it was, with neither minimise
#   nor maximise among its actions at rest;
# - the solved notice stays above the game window after a click on it.
#
# usage: e2e_mutter.sh PROGRAM DATA_DIR
set -eu
program=$1
. "$(dirname "$0")/e2e_lib.sh"
runtime=$(mktemp -d)
chmod 700 "$runtime"
# A name of this run's own: runs side by side never meet. mutter takes the
# first free X display itself and names it in its log.
socket=wingruzon-mutter-$$
compositor=""
cleanup() {
    status=$?
    # mutter ends its Xwayland; dbus-run-session then ends its bus.
    [ -z "$compositor" ] && [ -s "$runtime/mutter.pid" ] && compositor=$(cat "$runtime/mutter.pid")
    [ -n "$compositor" ] && kill "$compositor" 2>/dev/null || true
    [ -z "$compositor" ] && [ -n "$session" ] && kill "$session" 2>/dev/null || true
    [ -n "$session" ] && wait "$session" 2>/dev/null || true
    [ $status -ne 0 ] && [ -f "$runtime/mutter.log" ] && {
        echo "mutter's log:"
        tail -n 15 "$runtime/mutter.log"
    } >&2
    rm -rf "$runtime"
    (exit $status)
    e2e_cleanup
}
session=""
trap cleanup EXIT

cp -r "$2"/. "$work/"
export XDG_RUNTIME_DIR="$runtime"
export XDG_CONFIG_HOME="$work/config"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
unset QT_QPA_PLATFORM DISPLAY WAYLAND_DISPLAY XAUTHORITY
# mutter's own settings and caches stay in the run's folder.
HOME="$runtime" dbus-run-session -- sh -c 'echo $$ >"$0/mutter.pid"; exec "$@"' "$runtime" \
    mutter --headless --wayland --virtual-monitor 1024x768 --wayland-display="$socket" \
    >"$runtime/mutter.log" 2>&1 &
session=$!
# Ready once a client is answered with the shell and the output (the socket
# file shows long before) and mutter names the X display it listens on.
i=0
until [ -s "$runtime/mutter.pid" ] && answers_as_desktop "$socket" "$runtime/globals" &&
    grep -q 'Using public X11 display' "$runtime/mutter.log"; do
    i=$((i + 1)); [ $i -gt 150 ] && fail "mutter did not start with XWayland"
    kill -0 "$session" 2>/dev/null || fail "mutter ended"
    sleep 0.1
done
compositor=$(cat "$runtime/mutter.pid")
grep -q "'zxdg_decoration_manager_v1'" "$runtime/globals" &&
    fail "this mutter offers server-side decorations: nothing to choose"
export WAYLAND_DISPLAY="$socket"
DISPLAY=$(sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$runtime/mutter.log" | tail -n 1)
export DISPLAY
# Xwayland lets in only the clients that show mutter's key.
XAUTHORITY=$(find "$runtime" -maxdepth 1 -name '.mutter-Xwaylandauth.*' | head -n 1)
export XAUTHORITY
wait_window_manager 100 "mutter's X window manager did not start on $DISPLAY"

# Level 1: one push to the right solves it.
level_file 1 11111 15341 11111
level='^ Уровень 1$'

# centred NAME WHAT: the frame of the window called NAME (the client area
# grown by mutter's _NET_FRAME_EXTENTS) is centred on the screen, within a
# pixel
centred() {
    id=$(window "$1") || fail "no window $1"
    eval "$(xwininfo -id "$id" | awk '/Absolute upper-left X/ {print "x=" $4}
        /Absolute upper-left Y/ {print "y=" $4} /Width:/ {print "w=" $2} /Height:/ {print "h=" $2}')"
    extents=$(xprop -id "$id" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')
    [ -n "$extents" ] || fail "$2 has no frame"
    IFS=, read -r left right top bottom <<EOF
$extents
EOF
    cx=$((2 * (x - left) + w + left + right)) # twice the centre: no rounding
    cy=$((2 * (y - top) + h + top + bottom))
    echo "  $2: frame ($extents), centre ($((cx / 2)), $((cy / 2))), the screen's (512, 384)"
    [ $((cx - 1024)) -ge -2 ] && [ $((cx - 1024)) -le 2 ] && [ $((cy - 768)) -ge -2 ] &&
        [ $((cy - 768)) -le 2 ] || fail "$2 is not centred on the screen"
}
state() { xprop -id "$1" WM_STATE _NET_WM_STATE | tr -s '\t\n' '  '; }
wait_iconic() { # ID
    i=0
    until state "$1" | grep -q 'window state: Iconic'; do
        i=$((i + 1)); [ $i -gt 50 ] && fail "window $1 is not minimised: $(state "$1")"
        sleep 0.1
    done
}
# above UPPER LOWER: the window called UPPER stands above the one called
# LOWER in mutter's stacking order (_NET_CLIENT_LIST_STACKING, bottom first)
above() {
    upper=$(printf '0x%x' "$(window "$1")")
    lower=$(printf '0x%x' "$(xdotool search --onlyvisible --name "$2" | tail -n 1)")
    order=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //' | tr -d ' ' | tr , '\n')
    u=$(echo "$order" | grep -n -x "$upper" | cut -d: -f1)
    l=$(echo "$order" | grep -n -x "$lower" | cut -d: -f1)
    [ -n "$u" ] && [ -n "$l" ] || fail "$upper or $lower is not in the stack: $order"
    [ "$u" -gt "$l" ] || fail "$2 stands above $1"
}

step "no QT_QPA_PLATFORM: the title window is an X11 window on mutter's X display"
e2e_start env WAYLAND_DEBUG=1 "$program"
w=$(window "$title") || fail "no X11 title window on $DISPLAY"
grep -q "wl_registry" "$work/game.log" || fail "the game did not ask the compositor"
grep -q 'xdg_toplevel@[0-9]*\.set_title(' "$work/game.log" &&
    fail "the game made a Wayland window besides"
xprop -id "$w" WM_CLASS | grep -q '"wingruzon"' ||
    fail "the X11 window is not the game's: $(xprop -id "$w" WM_CLASS)"

step "the title window and the game window centred the first time, in place after three levels"
centred "$title" "the title window"
first_title=$(place "$title")
press "$title" space
for round in 1 2 3; do
    click_level 1
    window "$level" >/dev/null
    [ $round -eq 1 ] && { centred "$level" "the game window"; first_game=$(place "$level"); }
    same_place "the game window, opening $round" "$first_game" "$(place "$level")"
    press "$level" Escape
    gone "$level"
    same_place "the title window, after level $round" "$first_title" "$(place "$title")"
done

step "«Свернуть» of the game window minimises it; restored, it is where it was"
click_level 1
gamewin=$(window "$level")
click "$level" 662 354 # its "Свернуть" button
wait_iconic "$gamewin"
# The minimise function is taken out of its hints again as it is minimised:
# mutter keeps it minimised all the same, and lists no minimise at rest.
sleep 0.5
state "$gamewin" | grep -q 'window state: Iconic' || fail "the game window came back by itself"
restore "$gamewin"
back_in_place "the game window, minimised and restored" "$level" "$first_game"
actions=$(xprop -id "$gamewin" _NET_WM_ALLOWED_ACTIONS)
echo "  the game window's actions at rest: ${actions#*= }"
case $actions in *MINIMIZE* | *MAXIMIZE*) fail "mutter may minimise or maximise the game window at rest" ;; esac
case $actions in *MOVE*CLOSE* | *CLOSE*MOVE*) ;; *) fail "mutter may not move or close the game window" ;; esac

step "the solved notice stays above the game window after a click on the game window"
press "$level" Right
window "$report" >/dev/null
above "$report" "$level"
click "$level" 300 200
sleep 0.3 # mutter has raised what it raises
above "$report" "$level"
press "$report" Return
gone "$level"

step "«Свернуть» in the title window's menu minimises it; restored, it is where it was"
titlewin=$(window "$title")
menu_keys Down sh -c "xprop -id $titlewin WM_STATE | grep -q Iconic"
restore "$titlewin"
back_in_place "the title window, minimised and restored" "$title" "$first_title"
echo "passed"
