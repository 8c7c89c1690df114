#!/bin/sh
# Takes the README's screenshots of the running game on a private X server:
# the title window, the level chooser, a level in each tile set, the options
# window and the about box. Writes PNG files into docs/.
#
# usage: tools/screenshots.sh [PROGRAM]   (default build/wingruzon)
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$top/build/wingruzon}
out=$top/docs
work=$(mktemp -d)
xvfb=""
trap '[ -n "$xvfb" ] && kill $xvfb 2>/dev/null; pkill -f "$program" 2>/dev/null; rm -rf "$work"' EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
while [ ! -s "$work/display" ]; do sleep 0.1; done
export DISPLAY=":$(cat "$work/display")" SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$work/config"
mkdir -p "$out" "$XDG_CONFIG_HOME"

find_window() { timeout 20 xdotool search --sync --onlyvisible --name "$1" | head -n 1; }
shot() { sleep 0.6; import -window "$1" "$out/$2.png"; echo "docs/$2.png"; }

# start SET: the game with tile set SET, up to its title window
start() {
    printf '[Graphics]\nSet=%s\n' "$1" > "$XDG_CONFIG_HOME/Gruzbox.ini"
    (cd "$top/data" && exec "$program" >/dev/null 2>&1) &
    title=$(find_window '^Win Gruzon 1\.1a$')
    eval "$(xdotool getwindowgeometry --shell "$title")"
}
stop() { pkill -f "$program" || true; sleep 0.5; }
# level N: click level N and take the game window as NAME
level() {
    xdotool windowfocus --sync "$title" key space
    col=$((($1 - 1) % 7)); row=$((($1 - 1) / 7))
    xdotool mousemove --sync $((X + 16 + 32 * col + 14)) $((Y + HEIGHT - 226 + 80 + 32 * row + 14)) click 1
    shot "$(find_window "^ Уровень $1\$")" "$2"
}

start 1
shot "$title" title
xdotool windowfocus --sync "$title" key space
shot "$title" chooser
level 3 level-set1
stop

start 2; level 9 level-set2; stop
start 3; level 16 level-set3; stop

# The menu's items, at their places in the title window.
menu() { xdotool mousemove --sync $((X + $1)) $((Y + $2)) click 1; sleep 0.3; }

start 1
menu 20 9
menu 35 51
shot "$(find_window '^Настройки игры$')" options
stop

start 1
menu 56 9
menu 95 96
sleep 0.6
# The about box has no frame and an oval outline: take its place on the screen.
for w in $(xdotool search --onlyvisible --name ''); do
    eval "$(xdotool getwindowgeometry --shell "$w")"
    [ "$WIDTH" = 327 ] && [ "$HEIGHT" = 182 ] && break
done
import -window root -crop "327x182+$X+$Y" "$out/about.png"
echo docs/about.png
stop
