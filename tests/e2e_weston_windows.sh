#!/bin/sh
# The game's windows under weston's X window manager, through XWayland, as a
# player meets them: the title window and the game window centred by their
# frames the first time and in the same place after every level, also after
# weston's maximise; the title window's menu opening
# at the window, not where Qt last believed it; «Свернуть», which weston's X
# window manager does not carry out, leaving the windows shown, usable and in
# place; the about box centred, in the same place the second time, and
# painted as an oval on a transparent window.
#
# weston runs on its X11 backend inside Xvfb: its headless backend has no
# seat, and input through XTEST would end Xwayland there. Clicks and keys go
# to the Xvfb window weston draws in (they reach the game as a player's do);
# screenshots are taken of it; the windows are read on XWayland.
#
# usage: e2e_weston_windows.sh PROGRAM DATA_DIR
set -eu
program=$1
. "$(dirname "$0")/e2e_lib.sh"
runtime=$(mktemp -d)
chmod 700 "$runtime"
# Names of this run's own: runs side by side never meet.
socket=wingruzon-westonwm-$$
host=""
trap weston_cleanup EXIT

# What the test saw at a failure: the game's windows on XWayland, a
# screenshot of weston's output and the game's last output.
e2e_report() {
    reported=1
    echo "visible windows:"
    for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
        echo "  $w \"$(xdotool getwindowname "$w" 2>/dev/null)\" at $(place_of "$w" 2>/dev/null)"
    done
    if [ -n "$host" ]; then
        shot=${E2E_SHOT:-$(mktemp "${TMPDIR:-/tmp}/e2e-screen-XXXXXX.png")}
        DISPLAY=$host import -window root "$shot" 2>/dev/null && echo "screenshot: $shot"
    fi
    [ -s "$work/game.log" ] && tail -n 20 "$work/game.log" | sed 's/^/  /'
    return 0
}

cp -r "$2"/. "$work/"
# Level 1: one push to the right solves it.
level_file 1 11111 15341 11111

# The host screen is higher than weston's window: see below.
xvfb_start 1024x800
host=":$(cat "$work/display")"
export XDG_RUNTIME_DIR="$runtime"
export XDG_CONFIG_HOME="$work/config"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
export DISPLAY="$host" # weston draws there; then its X display
weston_start "$socket" "$runtime" --backend=x11-backend.so --use-pixman
grep -q "'wl_seat'" "$runtime/globals" || fail "weston offers no seat"
# Keys go to the window weston draws in, and from there to the window it
# has activated.
output=$(DISPLAY=$host xdotool search --class 'Weston Compositor') ||
    fail "no window of weston's on $host"
DISPLAY=$host xdotool windowfocus "$output"
# The pointer enters weston's window from below it (the host screen is
# higher): weston follows the pointer from its entering on.
DISPLAY=$host xdotool mousemove --sync 512 790 mousemove --sync 512 700

# place_of ID: "x,y" of the window's client area on the screen (weston keeps
# the frame's X11 place where it shows it)
place_of() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x "," y}'
}
# place NAME: the place of the visible window called NAME, once weston has
# put it there (the same twice a fifth of a second apart)
place() {
    id=$(window "$1") || fail "no window $1"
    last=""
    i=0
    while now=$(place_of "$id") && [ "$now" != "$last" ]; do
        i=$((i + 1)); [ $i -gt 25 ] && fail "window $1 does not settle: $now"
        last=$now
        sleep 0.2
    done
    echo "$now"
}
same_place() { # WHAT BEFORE AFTER
    echo "  $1: $2 then $3"
    [ "$2" = "$3" ] || fail "$1 moved from $2 to $3"
}
# centred WHAT X Y WIDTH HEIGHT: the rectangle is centred on the screen
# (weston tells no work area: the whole screen, 1024x768), at most a pixel off
centred() {
    dx=$((2 * $2 + $4 - 1024)); dy=$((2 * $3 + $5 - 768))
    echo "  $1: ${4}x${5} at $2,$3"
    [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ] || fail "$1 is not centred: ${4}x${5} at $2,$3"
}
# drawn_frame ID: "x y width height" of the frame weston draws around the
# window: its frame window less the margin it keeps for the shadow (32 pixels)
drawn_frame() {
    parent=$(xwininfo -tree -id "$1" | awk '/Parent window id/ {print $4}')
    xwininfo -id "$parent" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
        /Width/ {w = $2} /Height/ {h = $2} END {print x + 32, y + 32, w - 64, h - 64}'
}
# at X Y: a left click at (X, Y) of weston's output
at() {
    eval "$(DISPLAY=$host xdotool getmouselocation --shell)"
    [ "$X" = "$1" ] && [ "$Y" = "$2" ] || DISPLAY=$host xdotool mousemove --sync "$1" "$2"
    DISPLAY=$host xdotool click 1
}
keys() { DISPLAY=$host xdotool key "$@"; }
# in_title X Y: a click at (X, Y) of the title window's client area
in_title() {
    p=$(place "$title")
    at $((${p%,*} + $1)) $((${p#*,} + $2))
}
menu_bar=19 # the title window's menu bar, above its client area
# open_level: level 1, clicked in the chooser
open_level() {
    in_title $((title_GridLeft + title_NumberSize / 2)) $((menu_bar + title_GridTop + title_NumberSize / 2))
    window '^ Уровень 1$' >/dev/null || fail "level 1 did not open"
}
# leave_level: Esc in the game window, and the title window back
leave_level() {
    keys Escape
    gone '^ Уровень 1$'
    window "$title" >/dev/null
}
# menu_window: the id of the open popup menu (a window of the game's class
# without a title of its own), waiting for it at most 5 s
menu_window() {
    i=0
    while [ $i -lt 25 ]; do
        for w in $(xdotool search --onlyvisible --class wingruzon 2>/dev/null); do
            [ "$(xdotool getwindowname "$w")" = wingruzon ] && { echo "$w"; return 0; }
        done
        i=$((i + 1)); sleep 0.2
    done
    return 1
}
# no_menu: waits until no popup menu shows
no_menu() {
    i=0
    while menu_window >/dev/null 2>&1 && [ $i -lt 25 ]; do i=$((i + 1)); sleep 0.2; done
}
# state ID: the window's WM_STATE, on one line
state() { xprop -id "$1" WM_STATE | tr -s '\t\n' '  '; }

e2e_start "$program"

step "the title window: centred by its frame the first time"
first_title=$(place "$title")
set -- $(drawn_frame "$(window "$title")")
centred "the title window's frame" "$@"
in_title 30 $((menu_bar + 215)) # the background: the chooser
sleep 0.5

step "three levels: the game window centred by its frame, then where it was; the title window back in place"
open_level
gamewin=$(window '^ Уровень 1$')
first_game=$(place '^ Уровень 1$')
set -- $(drawn_frame "$gamewin")
centred "the game window's frame" "$@"
leave_level
same_place "the title window, after level 1" "$first_title" "$(place "$title")"
for n in 2 3; do
    open_level
    same_place "the game window, opening $n" "$first_game" "$(place '^ Уровень 1$')"
    leave_level
    same_place "the title window, after level $n" "$first_title" "$(place "$title")"
done

step "weston's maximise (Super+Shift+M): the title window keeps its size and place, also after a level"
keys super+shift+m
sleep 1
titlewin=$(window "$title")
size=$(xwininfo -id "$titlewin" | awk '/Width/ {w = $2} /Height/ {h = $2} END {print w "x" h}')
echo "  the title window after the maximise: $size"
[ "$size" = "${title_ClientWidth}x$((title_ClientHeight + menu_bar))" ] ||
    fail "the title window is $size after weston's maximise"
same_place "the title window, after weston's maximise" "$first_title" "$(place "$title")"
open_level
leave_level
same_place "the title window, after weston's maximise and a level" "$first_title" "$(place "$title")"

step "the title window's menu opens at the window"
in_title 20 $((menu_bar / 2))
menu=$(menu_window) || fail "the menu did not open"
menu_at=$(place_of "$menu")
echo "  the menu at $menu_at, the title window at $first_title"
[ "${menu_at#*,}" -eq $((${first_title#*,} + menu_bar)) ] &&
    [ "${menu_at%,*}" -ge "${first_title%,*}" ] && [ "${menu_at%,*}" -le $((${first_title%,*} + 40)) ] ||
    fail "the menu opened at $menu_at, away from the title window at $first_title"

step "«Свернуть» from the menu: weston does not minimise; the window stays shown, usable and in place"
keys Down Return
no_menu
sleep 0.5
titlewin=$(window "$title") || fail "the title window went away"
state "$titlewin" | grep -q 'Normal' || fail "the title window is not normal: $(state "$titlewin")"
same_place "the title window, after «Свернуть»" "$first_title" "$(place "$title")"
open_level
same_place "the game window, after «Свернуть» of the title" "$first_game" "$(place '^ Уровень 1$')"

step "the game window's «Свернуть»: shown, keys still reach it, the title window back in place"
p=$(place '^ Уровень 1$')
at $((${p%,*} + 662)) $((${p#*,} + 354))
sleep 0.5
gamewin=$(window '^ Уровень 1$') || fail "the game window went away"
state "$gamewin" | grep -q 'Normal' || fail "the game window is not normal: $(state "$gamewin")"
same_place "the game window, after its «Свернуть»" "$first_game" "$(place '^ Уровень 1$')"
leave_level
same_place "the title window, after the game window's «Свернуть»" "$first_title" "$(place "$title")"

step "the about box: centred, then where it was; an oval on a transparent window"
about='^О программе$'
for n in 1 2; do
    in_title 57 $((menu_bar / 2)) # "?"
    menu_window >/dev/null || fail "the menu did not open"
    keys Up Return
    window "$about" >/dev/null || fail "the about box did not open"
    box=$(place "$about")
    if [ $n = 1 ]; then
        first_about=$box
        centred "the about box" "${box%,*}" "${box#*,}" 327 182
        # On screen: its green ring, and at its corners what lies below it,
        # neither the box's green nor black (an opaque window, or one without
        # alpha). weston darkens it: its frame window paints a rectangular
        # shadow below a window without decorations.
        sleep 1.5 # weston fades the title window and the menu out
        DISPLAY=$host import -window root "$runtime/screen.png"
        pixel() { convert "$runtime/screen.png" -format "%[pixel:p{$1,$2}]" info:; }
        ring=$(pixel $((${box%,*} + 163)) $((${box#*,} + 2)))
        corner=$(pixel $((${box%,*} + 1)) $((${box#*,} + 1)))
        echo "  the about box's ring: $ring; its corner: $corner"
        case $ring in *"(0,128,0)") ;; *) fail "the about box's ring is not green: $ring" ;; esac
        case $corner in
        *"(0,128,0)" | *"(0,0,0)" | *"(255,255,255)") fail "the about box's corner is its own: $corner" ;;
        esac
    else
        same_place "the about box, second opening" "$first_about" "$box"
    fi
    keys Escape
    gone "$about"
    window "$title" >/dev/null
done
same_place "the title window, after the about box" "$first_title" "$(place "$title")"

step "leaving"
keys Escape
window '^Выход из программы$' >/dev/null || fail "no exit question"
keys Return
e2e_finish || fail "the game ended with status $?"
echo "passed"
