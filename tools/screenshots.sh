#!/bin/sh
# Takes the README's screenshots of the running game on a private X server
# with a real window manager (openbox), so the pictures show the windows as a
# desktop does, title bars and icons included: the title window, the level
# chooser, a level in each tile set, a level under a 12-hour locale (the
# clock), the options window, the about box and the help. Writes PNG files
# into docs/.
#
# usage: tools/screenshots.sh [PROGRAM]   (default build/wingruzon)
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$top/build/wingruzon}
out=$top/docs
work=$(mktemp -d)
xvfb=""
wm=""
trap '[ -n "$wm" ] && kill $wm 2>/dev/null; [ -n "$xvfb" ] && kill $xvfb 2>/dev/null; pkill -f "$program" 2>/dev/null; rm -rf "$work"' EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
while [ ! -s "$work/display" ]; do sleep 0.1; done
export DISPLAY=":$(cat "$work/display")" SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$work/config"
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do sleep 0.1; done
mkdir -p "$out" "$XDG_CONFIG_HOME"

find_window() { timeout 20 xdotool search --sync --onlyvisible --name "$1" | head -n 1; }
# shot WINDOW NAME: the window with its frame, as the desktop shows it
shot() { sleep 0.8; import -frame -window "$1" "$out/$2.png"; echo "docs/$2.png"; }
# origin WINDOW: X and Y of its client area (xdotool counts the frame twice)
origin() {
    X=$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print $4}')
    Y=$(xwininfo -id "$1" | awk '/Absolute upper-left Y/ {print $4}')
    HEIGHT=$(xwininfo -id "$1" | awk '/Height/ {print $2}')
}

# start SET [LOCALE]: the game with tile set SET (and its clock in LOCALE), up
# to its title window
start() {
    printf '[Graphics]\nSet=%s\n' "$1" > "$XDG_CONFIG_HOME/Gruzbox.ini"
    (cd "$top/data" && exec env ${2:+LC_ALL=$2} "$program" >/dev/null 2>&1) &
    title=$(find_window '^Win Gruzon 1\.1a$')
    sleep 0.5
    origin "$title"
}
stop() { pkill -f "$program" || true; sleep 0.5; }
# level N NAME: click level N and take the game window as NAME
level() {
    xdotool windowfocus --sync "$title" key space
    sleep 0.5 # the numbers show
    col=$((($1 - 1) % 7)); row=$((($1 - 1) / 7))
    xdotool mousemove --sync $((X + 16 + 32 * col + 14)) $((Y + HEIGHT - 226 + 80 + 32 * row + 14)) click 1
    # Found by its size: a locale the X libraries do not know leaves the
    # window's legacy name, which xdotool matches, empty.
    game=""
    tries=0
    while [ -z "$game" ] && [ $tries -lt 100 ]; do
        for w in $(xdotool search --onlyvisible --classname wingruzon 2>/dev/null); do
            [ "$(xwininfo -id "$w" | awk '/Width/ {print $2}')" = 711 ] && game=$w
        done
        tries=$((tries + 1)); sleep 0.2
    done
    sleep 1.5 # the clock's first tick
    shot "$game" "$2"
}
# menu X Y: a click at (X, Y) of the title window, a menu or one of its items
menu() { xdotool mousemove --sync $((X + $1)) $((Y + $2)) click 1; sleep 0.4; }

start 1
shot "$title" title
xdotool windowfocus --sync "$title" key space
shot "$title" chooser
level 3 level-set1
stop

start 2; level 9 level-set2; stop
start 3; level 16 level-set3; stop
# The clock under a 12-hour locale.
start 1 en_US.UTF-8; level 1 level-en_US; stop

start 1
menu 20 9
xdotool key Down Down Return
shot "$(find_window '^Настройки игры$')" options
stop

start 1
menu 56 9
xdotool key Down Down Down Down Return
sleep 0.8
# The about box has no frame and an oval outline: take its place on the screen.
for w in $(xdotool search --onlyvisible --name ''); do
    geometry=$(xwininfo -id "$w")
    [ "$(echo "$geometry" | awk '/Width/ {print $2}')" = 327 ] || continue
    [ "$(echo "$geometry" | awk '/Height/ {print $2}')" = 182 ] || continue
    ax=$(echo "$geometry" | awk '/Absolute upper-left X/ {print $4}')
    ay=$(echo "$geometry" | awk '/Absolute upper-left Y/ {print $4}')
    import -window root -crop "327x182+$ax+$ay" "$out/about.png"
    echo docs/about.png
    break
done
stop

start 1
xdotool windowfocus --sync "$title" key F1
shot "$(find_window 'справка$')" help
stop
